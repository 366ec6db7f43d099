#include "App/MainTabBarController.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/NotifyManager.h"
#include "Core/Log.h"
#include "Models/ModeMessageUser.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Session/UsersManager.h"
#include "Util/HMTimer.h"

using platform::View;

namespace {

// Backs share(). Only a frame sets or clears it, so it is null before the first load and after
// stop() or destruction.
MainTabBarController* current = nullptr;

CustomNotifies cardPage(const ModeNotifiesItem& n) {
    CustomNotifies page;
    page.type = n.type;
    page.expire_at = n.expire_at;
    page.question_id = n.question_id;
    page.question = n.question;
    page.nickname = n.nickname;
    page.avatar = n.avatar;
    page.uid = n.uid;
    page.desc = n.desc;
    page.first_answer = n.first_answer;
    page.second_answer = n.second_answer;
    page.third_answer = n.third_answer;
    page.first_desc = n.first_desc;
    page.second_desc = n.second_desc;
    page.third_desc = n.third_desc;
    page.url = n.url;
    return page;
}

// A function-local static, so the default showNoticeCard is in place on first use. setCardMaker
// replaces it for every frame, and an empty maker stops cards from showing.
MainTabBarController::CardMaker& cardMaker() {
    static MainTabBarController::CardMaker maker = &MainTabBarController::showNoticeCard;
    return maker;
}

// A banner link is this prefix followed by the percent-encoded notify_no.
constexpr const char* kLinkScheme = "yf://";

// The notices kinds the banner opens.
constexpr int kNotifyTypeSeen = 3;
constexpr int kNotifyTypeHi = 4;
constexpr int kNotifyTypeNewChat = 5;
constexpr int kNotifyTypeLoveShow = 7;

// Every use of the notices poller's lists by the tab frame.
namespace notices {

NotifyManager::Notices& top() {
    return NotifyManager::share().getArrayTopMessages();
}
NotifyManager::Notices& bottom() {
    return NotifyManager::share().getArrayBottomMessages();
}

// Oldest first: cards are taken from the front of the list.
std::shared_ptr<ModeNotifiesItem> takeOldestBottom() {
    if (bottom().isEmpty()) {
        return nullptr;
    }
    return bottom().takeFirst();
}

// Removes and returns the first notice with that number, skipping null entries; returns null when
// none matches.
std::shared_ptr<ModeNotifiesItem> takeTop(const QString& notifyNo) {
    NotifyManager::Notices& list = top();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->notify_no == notifyNo) {
            return list.takeAt(i);
        }
    }
    return nullptr;
}

void removeTop(const std::shared_ptr<ModeNotifiesItem>& notice) {
    top().removeAll(notice);
}

}  // namespace notices

}  // namespace

MainTabBarController* MainTabBarController::share() {
    return current;
}

std::shared_ptr<BottomNoticeCard> MainTabBarController::showNoticeCard(
    MainTabBarController& frame, const ModeNotifiesItem& notice) {
    auto owner = PopBottomView::infoHintView();
    owner->setHintID(1);
    // The frame is the finish delegate, so an answer on the card reaches onPopFinished.
    owner->setFinishDelegate(&frame);
    owner->addPageWithNotifies(cardPage(notice));
    auto card = std::make_shared<NoticeCard>(owner);
    // However the card goes (an answer, a screen that closes it, its own
    // close button), the frame learns it once the exit has ended.
    const BottomNoticeCard* shown = card.get();
    // The handler captures the card's address, not a shared_ptr, so it does not keep the card
    // alive; bottomCardGone matches by that address.
    owner->setDismissedHandler(
        platform::boundTo(&frame, [&frame, shown] { frame.bottomCardGone(shown); }));
    owner->showInView(*frame.view());
    return card;
}

void MainTabBarController::setCardMaker(CardMaker maker) {
    cardMaker() = std::move(maker);
}

MainTabBarController::MainTabBarController() = default;

// current is cleared only when it still points here, so another frame that set it later is left
// alone.
MainTabBarController::~MainTabBarController() {
    if (timerNotify_) {
        timerNotify_->invalidate();
    }
    if (current == this) {
        current = nullptr;
    }
}

// Loading shows the first queued card and the banner at once, before the tick starts in
// viewDidAppear.
void MainTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    current = this;
    showNextBottomCard();
    topWebViewVisible(true);
}

// Each appearance claims current again and asks for the tick; initNotifyTimer returns early when a
// timer exists, so repeated appearances do not stack timers.
void MainTabBarController::viewDidAppear(bool animated) {
    TabBarController::viewDidAppear(animated);
    if (stopped_) {
        return;
    }
    initNotifyTimer();
    current = this;
    AppManager::share().setTabBarColor(this);
}

// --- The tick ---

void MainTabBarController::initNotifyTimer() {
    if (timerNotify_) {
        qCDebug(lcApp) << "tab frame: the tick runs already";
        return;
    }
    // The timer holds the frame weakly, so it never keeps the frame alive, and a tick after
    // destruction does nothing.
    std::weak_ptr<ViewController> weak = self();
    timerNotify_ =
        HMTimer::timerWithDuration(kTickSeconds, platform::DispatchQueue::main(), true, [weak] {
            if (auto frame = weak.lock()) {
                static_cast<MainTabBarController&>(*frame).tick();
            }
        });
    timerNotify_->fire();
}

// The pointer is kept after invalidation. Only stop() calls this, and stopped_ then keeps
// viewDidAppear from reaching initNotifyTimer.
void MainTabBarController::stopNotifyTimer() {
    if (timerNotify_) {
        timerNotify_->invalidate();
    }
}

void MainTabBarController::tick() {
    if (stopped_) {
        return;
    }
    if (AppManager::share().isShowBottomView()) {
        showNextBottomCard();
    }
    // now is seconds since the epoch from the main queue's clock, the unit of expire_at. For
    // example, 5000 ms gives 5.0, so a notice with expire_at 4 is dropped and one with expire_at 5
    // is kept.
    dropExpiredBottomNotices(
        double(platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch()) / 1000.0);
}

void MainTabBarController::showNextBottomCard() {
    // At most one card shows at a time: a non-null bottomView_ means one is up.
    if (stopped_ || bottomView_) {
        return;
    }
    // Expired cards never show, even between two ticks.
    dropExpiredBottomNotices(
        double(platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch()) / 1000.0);
    if (!cardMaker()) {
        return;
    }
    // The notice leaves the list even if the maker returns null; bottomView_ then stays null and
    // the next call takes the following notice.
    const std::shared_ptr<ModeNotifiesItem> notice = notices::takeOldestBottom();
    if (!notice) {
        return;
    }
    bottomView_ = cardMaker()(*this, *notice);
}

void MainTabBarController::dropExpiredBottomNotices(double now) {
    notices::bottom().removeIf([now](const std::shared_ptr<ModeNotifiesItem>& notice) {
        // Null entries are dropped along with expired ones.
        return !notice || double(notice->expire_at) < now;
    });
}

void MainTabBarController::stop() {
    // Set first, so that tick, showNextBottomCard and topWebViewVisible all return early from now
    // on.
    stopped_ = true;
    stopNotifyTimer();
    closeBottomAD();
    if (topWebView_) {
        topWebView_->removeFromSuperview();
        topWebView_->setDelegate(nullptr);
    }
    if (current == this) {
        current = nullptr;
    }
}

// --- The card ---

void MainTabBarController::closeBottomAD() {
    if (auto card = std::move(bottomView_)) {
        bottomView_ = nullptr;
        // Kept until its exit has ended: the card reports its dismissal (and
        // records that the hint was seen) only then.
        leavingCards_.push_back(card);
        card->dismiss();
    }
}

// Called from the card's dismissed handler. The card may be the current one or one in
// leavingCards_, and both places are checked.
void MainTabBarController::bottomCardGone(const BottomNoticeCard* card) {
    // gone takes the last owners, so the card is destroyed on a later turn of the main queue
    // rather than inside its own handler.
    std::vector<std::shared_ptr<BottomNoticeCard>> gone;
    if (bottomView_.get() == card) {
        gone.push_back(std::move(bottomView_));
        bottomView_ = nullptr;
    }
    const auto leaving = std::find_if(leavingCards_.begin(), leavingCards_.end(),
                                      [card](const auto& c) { return c.get() == card; });
    if (leaving != leavingCards_.end()) {
        gone.push_back(std::move(*leaving));
        leavingCards_.erase(leaving);
    }
    // The card is still reporting its dismissal: it is let go once that is
    // over.
    platform::MainQueue::instance().post([gone = std::move(gone)] {});
}

// Any answer closes the card, just as a close does.
void MainTabBarController::onPopFinished(int /*answer*/) {
    closeBottomAD();
}

// --- The banner ---

QString MainTabBarController::loadHtml() {
    // Reads _notify_top.html from the bundle. A missing file is logged and gives an empty string,
    // which topWebViewVisible treats as nothing to show.
    const platform::Bundle::Text page =
        platform::Bundle::readText(QStringLiteral("_notify_top"), QStringLiteral("html"));
    if (page.error) {
        qCCritical(lcApp) << "tab frame: no banner template:" << page.error->description;
        return {};
    }
    return page.text;
}

// Escapes all HTML, then restores only font colour tags. For example, <font color="#f00">hi</font>
// is escaped and then rebuilt as it was, while <b> stays as the text &lt;b&gt;. A colour value
// such as red;x fails the 1–20 letters-and-digits rule and stays escaped.
QString MainTabBarController::escapeNoticeText(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    // A colour tag with a plain colour value is kept; nothing else is.
    static const QRegularExpression fontOpen(
        QStringLiteral("&lt;font\\s+color=(?:&quot;|')?(#?[A-Za-z0-9]{1,20})(?:&quot;|')?\\s*&gt;"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fontClose(QStringLiteral("&lt;/font\\s*&gt;"),
                                              QRegularExpression::CaseInsensitiveOption);
    escaped.replace(fontOpen, QStringLiteral("<font color=\"\\1\">"));
    escaped.replace(fontClose, QStringLiteral("</font>"));
    return escaped;
}

QString MainTabBarController::bannerHtml(const QString& templateHtml,
                                         const QList<std::shared_ptr<ModeNotifiesItem>>& list) {
    QString items;
    for (const auto& notice : list) {
        if (!notice) {
            continue;
        }
        // Percent-encoding keeps the number intact inside the href; for example, "a b" becomes
        // "a%20b", which handleBannerLink decodes again.
        const QString id = QString::fromLatin1(QUrl::toPercentEncoding(notice->notify_no));
        items += QStringLiteral("<li><a href=\"%1%2\">%3</a></li>")
                     .arg(QLatin1String(kLinkScheme), id, escapeNoticeText(notice->desc));
    }
    QString page = templateHtml;
    // Every %@ in the template is replaced by the same item list.
    return page.replace(QStringLiteral("%@"), items);
}

void MainTabBarController::makeTopWebView() {
    const double width = platform::DeviceInfo::screenSize().width();
    topWebView_ = View::make<platform::WebView>(QRectF(0, kBannerTop, width, kBannerHeight));
    platform::Accessibility::setIdentifier(*topWebView_, QStringLiteral("notice-banner"));
    // The 36-point close button sits in the top-right corner, starting at width−35, so it reaches
    // one point past the right edge.
    auto close = View::make<platform::Button>(QRectF(width - 35, 0, 36, 36));
    platform::Accessibility::setIdentifier(*close, QStringLiteral("notice-banner-close"));
    close->setBackgroundColor(Qt::transparent);
    close->setBackgroundImage(platform::Bundle::image(QStringLiteral("_close3")));
    std::weak_ptr<ViewController> weak = self();
    close->addTarget(platform::ControlEventTouchUpInside, [weak](platform::Control&) {
        if (auto frame = weak.lock()) {
            static_cast<MainTabBarController&>(*frame).onClickCloseAD();
        }
    });
    topWebView_->addSubview(close);
    topWebView_->setAlpha(1.0);
    // The frame is the delegate, so every navigation in the banner goes through shouldStartLoad.
    topWebView_->setDelegate(this);
}

bool MainTabBarController::isBannerShown() const {
    return topWebView_ && topWebView_->superview() != nullptr;
}

void MainTabBarController::topWebViewVisible(bool visible) {
    if (stopped_) {
        return;
    }
    // The banner view is built on first use and kept after that; hiding only removes it from the
    // frame's view.
    if (!topWebView_) {
        makeTopWebView();
    }
    const NotifyManager::Notices& list = notices::top();
    if (visible && !list.isEmpty()) {
        // An empty template returns here and leaves the banner as it was, shown or hidden.
        const QString page = loadHtml();
        if (page.isEmpty()) {
            return;
        }
        topWebView_->loadHTMLString(bannerHtml(page, list));
        // Removing and then re-adding puts the banner on top of the frame's subviews after each
        // reload.
        topWebView_->removeFromSuperview();
        view()->addSubview(topWebView_);
    } else {
        topWebView_->removeFromSuperview();
    }
}

void MainTabBarController::closeTopAD() {
    // All top notices are dropped before hiding, so a later refresh has nothing old to show.
    notices::top().clear();
    topWebViewVisible(false);
}

bool MainTabBarController::shouldStartLoad(platform::WebView&, const platform::WebRequest& request,
                                           platform::WebNavigationType type) {
    // Clicks never load in the view: they are routed by handleBannerLink, and any other load is
    // allowed only for about:blank.
    if (type != platform::WebNavigationType::LinkClicked) {
        // The banner shows its own page and nothing else.
        const bool own = request.address == QLatin1String("about:blank");
        if (!own) {
            qCWarning(lcApp) << "tab frame: the banner refuses to load another page";
        }
        return own;
    }
    handleBannerLink(request.address);
    return false;
}

void MainTabBarController::handleBannerLink(const QString& address) {
    qCInfo(lcApp).noquote() << "tab frame: banner link" << address.left(64);
    if (!address.startsWith(QLatin1String(kLinkScheme))) {
        return;
    }
    // The close link is checked before decoding, so it is never taken for a notify number.
    if (address == QLatin1String(kCloseLink)) {
        closeTopAD();
        return;
    }
    const QString notifyNo =
        QUrl::fromPercentEncoding(address.mid(int(qstrlen(kLinkScheme))).toUtf8());
    const std::shared_ptr<ModeNotifiesItem> notice = notices::takeTop(notifyNo);
    if (!notice) {
        return;
    }
    if (AppDelegate* app = AppDelegate::shared()) {
        app->setTopWebViewVisible();
    }
    topViewRoute(notice);
}

void MainTabBarController::topViewRoute(const std::shared_ptr<ModeNotifiesItem>& notice) {
    if (!notice) {
        return;
    }
    AppDelegate* app = AppDelegate::shared();
    AppManager& router = AppManager::share();
    switch (notice->type) {
        case kNotifyTypeSeen:
        case kNotifyTypeHi: {
            ModeSearchItem item;
            item.small_avatar = notice->avatar;
            item.uid = notice->uid;
            item.nickname = notice->nickname;
            UsersManager::share().setSearchItem(item);
            // Seen and hi notices open user details on the selected tab's navigation controller,
            // after UsersManager is given the user's avatar, uid and nickname.
            router.transferUserDetails(app ? app->shownNavigationController(selectedIndex())
                                           : nullptr);
            break;
        }
        case kNotifyTypeNewChat: {
            // New-chat notices switch to index 2 first, then push the chat on that tab's
            // navigation controller.
            setSelectedIndex(2);
            ModeMessageUser partner;
            partner.uid = notice->uid;
            partner.avatar = notice->avatar;
            partner.nickname = notice->nickname;
            router.transferMessageUser(app ? app->shownNavigationController(2) : nullptr, partner);
            break;
        }
        case kNotifyTypeLoveShow:
            qCInfo(lcApp).noquote() << "tab frame: love show" << notice->url.left(64);
            router.transferWWW(selectedViewController(), notice->url);
            break;
        default:
            break;
    }
    // The notice is removed from the top list whatever its type. Coming from handleBannerLink it
    // has already been taken off, so nothing is removed then.
    notices::removeTop(notice);
}

// --- Tab navigation controllers ---

TabNavController::TabNavController(Ptr root, QString selectedImage)
    : NavigationController(std::move(root)), selectedImage_(std::move(selectedImage)) {}

void TabNavController::viewDidLoad() {
    NavigationController::viewDidLoad();
    // The selected tab image is set at load, from the name given at construction.
    tabBarItem().setSelectedImage(platform::Bundle::image(selectedImage_));
}
