/*
 * Builds the notice card and acts as its data source and delegate. Pages are kept in a map keyed
 * by their order, and the card pulls their count and content through the data-source calls.
 * Building a notice page also remembers its notice, which the tap handlers then act on through
 * NoticeRouting, UsersManager and the finish delegate. When the card reports dismissal, the seen
 * mark for hintID is stored before the dismissed handler runs.
 */
#include "App/PopBottomView.h"

#include "App/NoticeCardPage.h"
#include "App/NoticeRouting.h"
#include "Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/ViewController.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"

std::shared_ptr<PopBottomView> PopBottomView::infoHintView() {
    // The constructor is private, so std::make_shared cannot reach it and the owner is made with
    // new.
    std::shared_ptr<PopBottomView> owner(new PopBottomView());
    auto card = platform::View::make<TBHintView>(platform::ViewController::screenBounds());
    card->setDataSource(owner.get());
    card->setDelegate(owner.get());
    card->setSpanWidthWeight(1.0);
    card->setBorderWidth(0);
    card->setCornerRadius(0);
    card->setPresentationAnimation(TBHintView::Slide);
    owner->hintView_ = card;
    PopBottomView* self = owner.get();  // the callback lives in the owner
    owner->customDismissedBlock_ = [self] {
        // A negative hintID is clamped: -1 marks the key "hints.seen.0".
        setHasDismissedHint(static_cast<quint64>(qMax(0, self->hintID_)));
        qCInfo(lcApp) << "notice card: dismissed";
    };
    return owner;
}

void PopBottomView::showInView(platform::View& view, qint32 orientation) {
    hintView_->setOrientation(orientation);
    view.addSubview(hintView_);
    // Raised after it is added so the card sits above the view's other subviews.
    view.bringSubviewToFront(hintView_.get());
    hintView_->show();
}

void PopBottomView::dismiss() {
    hintView_->dismiss();
}

void PopBottomView::dismissedHintView(TBHintView&) {
    // The seen mark is stored before the handler runs, so the handler already finds it set.
    if (customDismissedBlock_) {
        customDismissedBlock_();
    }
    if (dismissedBlock_) {
        dismissedBlock_();
    }
}

QString PopBottomView::hintSeenKey(quint64 hintID) {
    // For hint 42 the key is "hints.seen.42".
    return QStringLiteral("hints.seen.%1").arg(hintID);
}

void PopBottomView::setHasDismissedHint(quint64 hintID) {
    platform::UserDefaults::standard().setBool(hintSeenKey(hintID), true);
}

void PopBottomView::addPageWithNotifies(const CustomNotifies& notice) {
    // The next key is the current count: the first notice gets 0, the next 1.
    pageContent_.insert(static_cast<quint64>(pageContent_.size()), notice);
}

qint64 PopBottomView::numberOfPagesInHintView(TBHintView&) {
    return pageContent_.size();
}

std::optional<QString> PopBottomView::textForPage(quint64 page, TBHintView&) {
    const auto it = pageContent_.find(page);
    // A missing page, or a page of another kind, gives no text.
    if (it != pageContent_.end() && std::holds_alternative<QString>(*it)) {
        return std::get<QString>(*it);
    }
    return std::nullopt;
}

std::optional<QString> PopBottomView::titleForPage(quint64, TBHintView&) {
    // An engaged but empty title, not none.
    return QString();
}

std::optional<platform::Image> PopBottomView::titleIconForPage(quint64, TBHintView&) {
    return platform::Image();
}

platform::Image PopBottomView::imageForPage(quint64 page, TBHintView&) {
    const auto it = pageContent_.find(page);
    if (it != pageContent_.end() && std::holds_alternative<platform::Image>(*it)) {
        return std::get<platform::Image>(*it);
    }
    // A default image when the page holds none.
    return {};
}

platform::View::Ptr PopBottomView::viewForPage(quint64 page, TBHintView&) {
    const auto it = pageContent_.find(page);
    if (it == pageContent_.end() || !std::holds_alternative<CustomNotifies>(*it)) {
        return nullptr;
    }
    // Overwritten each time a notice page is built, so the taps act on the notice of the page
    // built last.
    notify_ = std::get<CustomNotifies>(*it);
    auto view = platform::View::make<NoticeCardPage>(
        *notify_, platform::ViewController::screenBounds().width());
    const auto token = lifetime_.token();
    view->onTapUser = platform::guarded(token, [this] { onTapUser(); });
    view->onClickbuttonAnswer1 = platform::guarded(token, [this] { onClickbuttonAnswer1(); });
    view->onClickbuttonAnswer2 = platform::guarded(token, [this] { onClickbuttonAnswer2(); });
    return view;
}

void PopBottomView::onTapUser() {
    if (!notify_) {
        return;
    }
    if (!item_) {
        // Made once and reused: only uid is set, and any other fields stay as earlier taps left
        // them.
        item_.emplace();
    }
    item_->uid = notify_->uid;
    qCInfo(lcApp) << "notice card: open the profile on the selected tab";
    // With no selected tab the controller is null and nothing opens.
    NoticeRouting::openProfile(NoticeRouting::selectedNavigationController(), *item_);
}

void PopBottomView::onClickbuttonAnswer1() {
    if (finishDelegate_) {
        finishDelegate_->onPopFinished(1);
    }
    qCInfo(lcApp) << "notice card: first answer";
}

void PopBottomView::onClickbuttonAnswer2() {
    if (notify_) {
        // The greeting goes out before the delegate hears of it; without a notice, only the
        // delegate is told.
        UsersManager::share().ring(SessionUi::currentTabFrame(), notify_->uid);
    }
    if (finishDelegate_) {
        finishDelegate_->onPopFinished(2);
    }
    qCInfo(lcApp) << "notice card: second answer";
}
