#include "App/PopBottomView.h"

#include "App/NoticeCardPage.h"
#include "App/NoticeRouting.h"
#include "Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/ViewController.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"

std::shared_ptr<PopBottomView> PopBottomView::infoHintView() {
    std::shared_ptr<PopBottomView> owner(new PopBottomView());
    PopBottomView* self = owner.get();  // the callback lives in the owner
    owner->customDismissedBlock_ = [self] {
        setHasDismissedHint(static_cast<quint64>(qMax(0, self->hintID_)));
        qCInfo(lcApp) << "notice card: dismissed";
    };
    return owner;
}

void PopBottomView::dismissedHintView() {
    if (customDismissedBlock_) {
        customDismissedBlock_();
    }
    if (dismissedBlock_) {
        dismissedBlock_();
    }
}

QString PopBottomView::hintSeenKey(quint64 hintID) {
    return QStringLiteral("hints.seen.%1").arg(hintID);
}

void PopBottomView::setHasDismissedHint(quint64 hintID) {
    platform::UserDefaults::standard().setBool(hintSeenKey(hintID), true);
}

void PopBottomView::addPageWithNotifies(const CustomNotifies& notice) {
    pageContent_.insert(numberOfPagesInHintView(), notice);
}

QString PopBottomView::textForPage(int page) const {
    const auto it = pageContent_.find(page);
    if (it != pageContent_.end() && std::holds_alternative<QString>(*it)) {
        return std::get<QString>(*it);
    }
    return {};
}

platform::Image PopBottomView::imageForPage(int page) const {
    const auto it = pageContent_.find(page);
    if (it != pageContent_.end() && std::holds_alternative<platform::Image>(*it)) {
        return std::get<platform::Image>(*it);
    }
    return {};
}

platform::View::Ptr PopBottomView::viewForPage(int page, double screenWidth) {
    const auto it = pageContent_.find(page);
    if (it == pageContent_.end() || !std::holds_alternative<CustomNotifies>(*it)) {
        return nullptr;
    }
    notify_ = std::get<CustomNotifies>(*it);
    if (screenWidth <= 0) {
        screenWidth = platform::ViewController::screenBounds().width();
    }
    auto view = platform::View::make<NoticeCardPage>(*notify_, screenWidth);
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
        item_.emplace();
    }
    item_->uid = notify_->uid;
    qCInfo(lcApp) << "notice card: open the profile on the selected tab";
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
        UsersManager::share().ring(SessionUi::currentTabFrame(), notify_->uid);
    }
    if (finishDelegate_) {
        finishDelegate_->onPopFinished(2);
    }
    qCInfo(lcApp) << "notice card: second answer";
}
