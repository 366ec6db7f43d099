/*
 * Deals members of the destiny list as a stack of cards and lets the member pass or greet the top
 * one. loadView builds frames for the shorter screen, and viewDidLoad moves them for a 568-point
 * height, adds the banner and buttons, and asks for the first page. initData deals from
 * dataSource_ while it holds members and otherwise fetches a page through FatePages, which works
 * on the paging state this screen passes in. addCards moves members from dataSource_ into photos_,
 * whose last entry is the top card. A button or a drag takes a card out of photos_, and an emptied
 * stack calls initData again.
 */
#include "ViewControllers/Discovery/FatePages.h"

#include <QUrl>

#include <utility>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/PushSdkManager.h"
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Animation/ViewShake.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TextField.h"
#include "Platform/Views/TextView.h"
#include "Platform/Views/WebView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIView/UIViewAnimation.h"
#include "ViewControllers/Discovery/PhotoStack.h"

using platform::Bundle;
using platform::ImageView;
using platform::View;

namespace {

// A weak reference, so being the shared screen never keeps a PhotoStack alive; share() gets null
// once that screen has been destroyed.
std::weak_ptr<PhotoStack>& shared() {
    static std::weak_ptr<PhotoStack> instance;
    return instance;
}

// Only a height of exactly 568 points selects the tall layout; every other height keeps the frames
// set in loadView and the shorter card frame.
bool isTallScreen() {
    return platform::DeviceInfo::screenSize().height() == 568;
}

// Makes an image view that acts as a button once addButtonTaps gives it a tap recognizer; the id
// becomes its accessibility identifier.
std::shared_ptr<ImageView> buttonView(const QRectF& frame, const char* image, const char* id) {
    auto button = View::make<ImageView>(frame);
    button->setImage(Bundle::image(QLatin1String(image)));
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

// The advertisement's address without its spaces, when it is a web page.
QUrl bannerAddress() {
    QString address = platform::UsageStatsSdk::shared().advertisementPageUrl();
    address.remove(QLatin1Char(' '));
    QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // The scheme is lowercased before the comparison, so "HTTPS" passes; an empty, invalid or
    // non-web address gives an empty QUrl, which addBanner takes as no banner.
    if (address.isEmpty() || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Warns only when some address was set, so having no advertisement at all stays silent.
        if (!address.isEmpty()) {
            qCWarning(lcApp) << "featured cards: advertisement address is no web page";
        }
        return {};
    }
    return url;
}

}  // namespace

// Each load of the scene calls the factory, which makes a new screen.
void PhotoStack::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<PhotoStack>(); });
}

std::shared_ptr<PhotoStack> PhotoStack::share() {
    return shared().lock();
}

PhotoStack::PhotoStack() {
    setTitle(QStringLiteral("精选"));
    tabBarItem().setImage(Bundle::image(QStringLiteral("tab1.png")));
    tabBarItem().setTag(0);
}

// Frames here fit the shorter screen; layOutTallScreen moves them after the view loads. The client
// id field and the log view are zero-sized and hidden, and only hold text.
void PhotoStack::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make<View>(bounds);
    root->setBackgroundColor(QColor(0xF5, 0xF5, 0xF1));
    imageViewPhotoStack_ = View::make<ImageView>(QRectF(12, 76, 300, 300));
    imageViewPhotoStack_->setBackgroundColor(QColor(0xEB, 0xEB, 0xE6));
    imageViewPhotoStack_->setCornerRadius(6);
    root->addSubview(imageViewPhotoStack_);
    imageViewPass_ = buttonView(QRectF(87, 384, 44, 44), "_button_dislike", "photoStack.pass");
    root->addSubview(imageViewPass_);
    imageViewRing_ = buttonView(QRectF(189, 384, 44, 44), "_button_like", "photoStack.ring");
    root->addSubview(imageViewRing_);
    textFieldCID_ = View::make<platform::TextField>(QRectF(0, 0, 0, 0));
    textFieldCID_->setHidden(true);
    root->addSubview(textFieldCID_);
    responseView_ = View::make<platform::TextView>(QRectF(0, 0, 0, 0));
    responseView_->setHidden(true);
    root->addSubview(responseView_);
    setView(root);
}

// Order matters: the shared reference is set before initData, and dataSource_ is emptied so
// initData asks for a fresh page instead of dealing leftovers.
void PhotoStack::viewDidLoad() {
    addBanner();
    platform::KeyboardManager::instance().setResignsOnTouchOutside(true);
    shared() = std::static_pointer_cast<PhotoStack>(self());
    layOutTallScreen();
    setTitle(QStringLiteral("精选"));
    dataSource_.clear();
    if (auto* nav = navigationController()) {
        nav->navigationBar().setTitleColor(Qt::white);
    }
    initData();
    addButtonTaps();
    addShakeButton();
}

void PhotoStack::addBanner() {
    const QUrl address = bannerAddress();
    if (address.isEmpty()) {
        return;
    }
    // A 480-point-high screen gets a 30-point banner, any other height 50; it sits at y 64, under
    // the navigation bar.
    const double height = platform::DeviceInfo::screenSize().height() == 480 ? 30 : 50;
    banner_ = View::make<platform::WebView>(QRectF(0, 64, 320, height));
    banner_->setBackgroundColor(Qt::transparent);
    view()->addSubview(banner_);
    banner_->loadRequest(address);
}

void PhotoStack::layOutTallScreen() {
    if (!isTallScreen()) {
        return;
    }
    imageViewPhotoStack_->setFrame(QRectF(12, 100, 300, 330));
    imageViewRing_->setFrame(QRectF(189, 440, 44, 44));
    imageViewPass_->setFrame(QRectF(87, 440, 44, 44));
}

void PhotoStack::addButtonTaps() {
    imageViewPass_->setUserInteractionEnabled(true);
    imageViewPass_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer& tap) {
            if (tap.view() != nullptr) {
                // The tapped view is passed on, so the button that was tapped is the one that
                // shakes.
                onTapPass(*tap.view());
            }
        })));
    imageViewRing_->setUserInteractionEnabled(true);
    imageViewRing_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer& tap) {
            if (tap.view() != nullptr) {
                onTapRing(*tap.view());
            }
        })));
}

void PhotoStack::addShakeButton() {
    auto* nav = navigationController();
    if (nav == nullptr) {
        return;
    }
    // The button goes on the navigation bar itself at x 280, which is why it needs the navigation
    // controller checked above.
    shakeButton_ = View::make<platform::Button>();
    shakeButton_->setFrame(QRectF(280, 0, 35, 35));
    shakeButton_->setBackgroundImage(Bundle::image(QStringLiteral("shakeShake.png")));
    platform::Accessibility::setIdentifier(*shakeButton_, QStringLiteral("photoStack.shake"));
    shakeButton_->addTarget(
        platform::ControlEventTouchUpInside,
        platform::boundTo(this, [this](platform::Control&) { yaoyiyaoClick(); }));
    nav->navigationBar().addSubview(shakeButton_);
}

void PhotoStack::viewWillAppear(bool) {
    UsageStatsManager::share().beginTab1();
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(true);
        app->setShowTopView(true);
    }
    // Each appearance copies the push client id into the hidden field, or an empty string when the
    // push service has none.
    textFieldCID_->setText(PushSdkManager::sharedInstance().clientId().value_or(QString()));
}

void PhotoStack::viewWillDisappear(bool) {
    UsageStatsManager::share().endTab1();
}

void PhotoStack::initData() {
    // Members left from the last page are dealt first; a page is fetched only once dataSource_ is
    // empty.
    if (!dataSource_.isEmpty()) {
        addCards();
        return;
    }
    // A refill while a page is on its way waits for that page.
    getFate([this](QList<ModeSearchItem> members) {
        // Only cards on the stack stay on screen.
        for (const auto& card : std::exchange(photos_, {})) {
            card->removeFromSuperview();
        }
        // The new page replaces the list whole, and addCards then deals from its end.
        dataSource_ = std::move(members);
        addCards();
    });
}

void PhotoStack::getFate(std::function<void(QList<ModeSearchItem>)> completion) {
    // FatePages reads and moves the page counter and the load state held by this screen, asking
    // kPerPage (60) members per page.
    FatePages::nextOneAtATime(*this, pages_, currentPage_, kPerPage, std::move(completion));
}

QRectF PhotoStack::cardFrame() const {
    // Matches the button layout: 235 by 290 at y 117 on the tall screen, 220 by 275 at y 87
    // otherwise.
    return isTallScreen() ? QRectF(50, 117, 235, 290) : QRectF(50, 87, 220, 275);
}

void PhotoStack::addCards() {
    auto me = std::static_pointer_cast<PhotoStack>(self());
    // Each card takes the last member: from a page of 60 the first deal takes indices 59 down to
    // 50 and leaves 50, so six deals empty a full page. The loop stops early when the list runs
    // out.
    for (int i = 0; i < kDealSize && !dataSource_.isEmpty(); ++i) {
        auto card = View::make<CardView>(cardFrame(), dataSource_.takeLast());
        card->front()->setBackgroundColor(Qt::white);
        // Every card gets this screen as both controller and delegate, so drags report back
        // through the cardView methods below.
        card->setController(me);
        card->setDelegate(me);
        photos_.append(card);
    }
    // Adding in list order puts the last card, the top of the stack, above the others.
    for (const auto& card : photos_) {
        view()->addSubview(card);
    }
}

void PhotoStack::onTapPass(View& button) {
    sendCardAway(false, button);
}

void PhotoStack::onTapRing(View& button) {
    sendCardAway(true, button);
}

void PhotoStack::sendCardAway(bool greet, View& button) {
    // The button shakes on every tap, vertically for a greet and horizontally for a pass, even
    // when no card is left.
    platform::ViewShake::shake(button, greet ? platform::ViewShake::Axis::Vertical
                                             : platform::ViewShake::Axis::Horizontal);
    if (photos_.isEmpty()) {
        return;
    }
    std::shared_ptr<CardView> card = photos_.last();
    card->setImageViewLikeAnimation(greet);
    if (greet) {
        // Only the greet path sends a greeting, using the card's member uid; a pass sends nothing.
        UsersManager::share().ring(nullptr, card->data().uid);
    }
    // The card leaves photos_ before its animation starts, so a quick second tap acts on the card
    // beneath it.
    photos_.removeLast();
    std::weak_ptr<CardView> weak = card;
    // The card slides to x 1000 for a greet or -1000 for a pass, starting after 0.3 s and taking
    // 0.5 s; the completion holds the card weakly and refills only if the stack is empty by then.
    UIView::Animation::moveTo(*card, QPointF(greet ? 1000 : -1000, 200), float(kCardMoveDuration),
                              float(kCardMoveDelay), platform::AnimationOptionNone,
                              platform::boundTo(this, [this, weak] {
                                  if (auto gone = weak.lock()) {
                                      gone->removeFromSuperview();
                                  }
                                  if (photos_.isEmpty()) {
                                      initData();
                                  }
                              }));
}

void PhotoStack::yaoyiyaoClick() {
    AppManager::share().transferShake(navigationController());
}

void PhotoStack::logMsg(const QString& message) {
    // Appends the message on a new line, restores the old scroll offset, then scrolls to the last
    // point of the content: a content height of 500 targets y 499, and a height under 1 clamps to
    // 0.
    const QPointF offset = responseView_->contentOffset();
    responseView_->setText(QStringLiteral("%1\n%2").arg(responseView_->text(), message));
    responseView_->setContentOffset(offset, false);
    const QSizeF content = responseView_->contentSize();
    responseView_->scrollRectToVisible(QRectF(0, std::max(0.0, content.height() - 1), 1, 1), false);
}

void PhotoStack::cardViewWillGoOffscreenFrom(CardView& card, CardViewLocation) {
    // Finds the card by identity and removes only the first match; a card no longer on the stack
    // changes nothing, but the emptiness check still runs.
    for (qsizetype i = 0; i < photos_.size(); ++i) {
        if (photos_[i].get() == &card) {
            photos_.removeAt(i);
            break;
        }
    }
    if (photos_.isEmpty()) {
        initData();
    }
}

void PhotoStack::cardViewDidGoOffscreenFrom(CardView& card, CardViewLocation location) {
    qCDebug(lcApp) << "featured cards: a card went off screen from quarter" << int(location);
    // photos_ is not touched here; the card only leaves the view.
    card.removeFromSuperview();
}
