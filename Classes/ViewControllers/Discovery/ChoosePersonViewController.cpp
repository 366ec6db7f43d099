/*
 * Drives the swipe-to-choose featured screen. Members arrive a page at a time through getFate.
 * addCards queues them as Person values in photos_ and keeps the raw items in dataArray1_, where a
 * card's tag indexes its member. popPersonViewWithFrame builds a card from the head of that queue
 * and asks for the next page once the queue runs dry. Three weak pointers track the pile: dealPile
 * fills it when a page arrives, and advancePile shifts it after each chosen card. Swipe callbacks
 * switch window touches off while a card is dragged and back on afterwards, and lift the lower
 * cards as the front one moves.
 */
#include "ViewControllers/Discovery/FatePages.h"

#include <algorithm>
#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/PushSdkManager.h"
#include "Core/Log.h"
#include "Models/Discovery/ModeSearchResult.h"
#include "Models/ModeUser.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Animation/ViewShake.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/Window.h"
#include "Platform/Services/LocationProvider.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TextField.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Discovery/ChoosePersonView.h"
#include "ViewControllers/Discovery/ChoosePersonViewController.h"

using platform::Bundle;
using platform::ImageView;
using platform::SwipeDirection;
using platform::View;

namespace {

const QString kTab1 = QStringLiteral("Tab1");

// Only these three model strings get the compact front-card frame.
bool isSmallDevice() {
    const QString model = AppManager::getCurrentDeviceModel();
    return model == QLatin1String("iPhone 4S") || model == QLatin1String("iPhone 4 (A1349)") ||
           model == QLatin1String("iPhone 4 (A1332)");
}

// Distance is shown only when location services are enabled, authorization is AuthorizedAlways or
// NotDetermined, and the user manager has a location. Without a shared manager a fresh provider is
// asked. With no provider at all the answer is false.
bool mayShowDistance() {
    std::shared_ptr<platform::LocationProvider> location = LocationManager::share().manager;
    if (!location) {
        location = platform::LocationProvider::make();
    }
    const platform::LocationAuthorization status =
        location ? location->authorizationStatus() : platform::LocationAuthorization::Denied;
    return location && location->locationServicesEnabled() &&
           (status == platform::LocationAuthorization::AuthorizedAlways ||
            status == platform::LocationAuthorization::NotDetermined) &&
           UsersManager::share().getLocation();
}

std::shared_ptr<ImageView> buttonView(const QRectF& frame, const char* image, const char* id) {
    auto button = View::make<ImageView>(frame);
    button->setImage(Bundle::image(QLatin1String(image)));
    button->setUserInteractionEnabled(true);
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

void ChoosePersonViewController::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<ChoosePersonViewController>(); });
}

ChoosePersonViewController::ChoosePersonViewController() {
    setTitle(QStringLiteral("精选"));
    tabBarItem().setImage(Bundle::image(QStringLiteral("tab1.png")));
    tabBarItem().setTag(0);
}

void ChoosePersonViewController::loadView() {
    auto root = View::make<View>(screenBounds());
    // Hidden zero-size field. viewWillAppear fills it with the push client id, or an empty string
    // when there is none.
    textFieldCID_ = View::make<platform::TextField>(QRectF(0, 0, 0, 0));
    textFieldCID_->setHidden(true);
    root->addSubview(textFieldCID_);
    setView(root);
}

void ChoosePersonViewController::viewDidLoad() {
    LocationManager::share().initMap();
    attachNoticeBell();
    askPrivacy();
    // The buttons are added before initData, so cards dealt later by addSubview lie above them.
    layOutButtons();
    initData();
    view()->setBackgroundColor(QColor(245, 245, 241));
    platform::KeyboardManager::instance().setResignsOnTouchOutside(true);
    setTitle(QStringLiteral("精选"));
    if (auto* nav = navigationController()) {
        nav->navigationBar().setTitleColor(Qt::white);
    }
    // Any "changeRequest" notification drops every cached member and asks for a fresh page through
    // removeCache. The observer is tied to lifetime().
    platform::NotificationCenter::defaultCenter().addObserver(
        lifetime(), QStringLiteral("changeRequest"),
        [this](const platform::Notification&) { removeCache(); });
}

void ChoosePersonViewController::attachNoticeBell() {
    bell_ = std::make_unique<NoticeBell>(
        *this, NoticeBell::Options{
                   .underNavigationBar = false, .bringListToFront = true, .playsSound = true});
    navigationItem().setLeftBarButtonItem(bell_->barButtonItem());
}

void ChoosePersonViewController::askPrivacy() {
    UsersManager::share().refreshPrivacyAndConfirm();
}

void ChoosePersonViewController::layOutButtons() {
    const QSize screen = platform::DeviceInfo::screenSize();
    const double w = screen.width();
    const double h = screen.height();
    // Screens 480 points high get fixed 50-point buttons. Others get 60-point buttons 110 points
    // above the bottom: pass starts 90 left of centre and like 30 right of it. For w = 375 that is
    // x = 97.5 and x = 217.5.
    const bool short480 = screen.height() == 480;
    imagePass_ =
        buttonView(short480 ? QRectF(60, 380, 50, 50) : QRectF(w / 2 - 90, h - 110, 60, 60),
                   "_button_dislike", "choose.pass");
    imageLove_ =
        buttonView(short480 ? QRectF(200, 380, 50, 50) : QRectF(w / 2 + 30, h - 110, 60, 60),
                   "_button_like", "choose.ring");
    view()->addSubview(imagePass_);
    view()->addSubview(imageLove_);
    // The handler shakes the tapped view, which is the button itself. It does nothing when the
    // recognizer reports no view.
    imagePass_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer& tap) {
            if (tap.view() != nullptr) {
                onTapPass(*tap.view());
            }
        })));
    imageLove_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer& tap) {
            if (tap.view() != nullptr) {
                onTapRing(*tap.view());
            }
        })));
}

void ChoosePersonViewController::viewWillAppear(bool) {
    if (bell_) {
        bell_->reloadList();
    }
    platform::UsageStatsSdk::shared().beginLogPageView(kTab1);
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    AppManager::share().setIsShowBottomView(true);
    // Runs on every appearance, so the shake icon and its bar button item are rebuilt each time.
    initShakeView();
    textFieldCID_->setText(PushSdkManager::sharedInstance().clientId().value_or(QString()));
}

void ChoosePersonViewController::viewWillDisappear(bool) {
    platform::UsageStatsSdk::shared().endLogPageView(kTab1);
    // Restores touches in case the screen leaves while a card is being dragged.
    setWindowTouches(true);
}

// Prefers the window holding this screen's view and falls back to the key window. With neither,
// nothing changes.
void ChoosePersonViewController::setWindowTouches(bool enabled) {
    View* shown = viewIfLoaded();
    platform::Window* window = shown != nullptr && shown->window() != nullptr
                                   ? shown->window()
                                   : platform::Window::keyWindow();
    if (window != nullptr) {
        window->setUserInteractionEnabled(enabled);
    }
}

// ---------------------------------------------------------------- the pile

QRectF ChoosePersonViewController::frontCardViewFrame() const {
    // On a 375 x 667 view the front card is (16, 100, 343, 437). Small devices get a fixed
    // 280-point height with 26-point side margins.
    const QRectF area = viewIfLoaded() != nullptr ? viewIfLoaded()->frame() : screenBounds();
    if (isSmallDevice()) {
        return {26, 70, area.width() - 52, 280};
    }
    return {16, 100, area.width() - 32, area.height() - 230};
}

QRectF ChoosePersonViewController::backCardViewFrame() const {
    const QRectF front = frontCardViewFrame();
    // The back card is inset 4 points on each side and sits 8 lower at the same height. From the
    // example front it becomes (20, 108, 335, 437).
    return {front.x() + 4, front.y() + 8, front.width() - 8, front.height()};
}

QRectF ChoosePersonViewController::backbackCardViewFrame() const {
    const QRectF back = backCardViewFrame();
    // The third card is inset another 4 per side, sits 16 lower and is 8 shorter. From the example
    // back it becomes (24, 124, 327, 429).
    return {back.x() + 4, back.y() + 16, back.width() - 8, back.height() - 8};
}

void ChoosePersonViewController::getFate(std::function<void(QList<ModeSearchItem>)> completion) {
    // FatePages works on pages_ and currentPage_ with kPerPage members per page. The completion
    // receives the members of the page that arrived.
    FatePages::nextOneAtATime(*this, pages_, currentPage_, kPerPage, std::move(completion));
}

void ChoosePersonViewController::initData() {
    // While members are still waiting in dataSource_ they are only queued and no page is
    // requested.
    if (!dataSource_.isEmpty()) {
        addCards();
        return;
    }
    // A refill while a page is on its way waits for that page, so the same
    // page is neither asked nor dealt twice.
    getFate([this](QList<ModeSearchItem> members) {
        // An arriving page throws away the whole pile and the old queue. Touches are re-enabled in
        // case a thrown-away card was mid-drag.
        for (const auto& card : {frontCardView_, backCardView_, backbackCardView_}) {
            if (auto shown = card.lock()) {
                shown->removeFromSuperview();
            }
        }
        frontCardView_.reset();
        backCardView_.reset();
        backbackCardView_.reset();
        setWindowTouches(true);
        photos_.clear();
        dataSource_ = std::move(members);
        // The queue must be filled before dealPile pops from it.
        addCards();
        dealPile();
    });
}

void ChoosePersonViewController::dealPile() {
    // Cards are dealt front, back, then third, each inserted below the previous one so the front
    // card stays on top. A slot is skipped when the queue is empty.
    if (auto front = popPersonViewWithFrame(frontCardViewFrame())) {
        setFrontCardView(front);
        view()->addSubview(front);
    }
    if (auto back = popPersonViewWithFrame(backCardViewFrame())) {
        backCardView_ = back;
        if (auto front = frontCardView_.lock()) {
            view()->insertSubviewBelow(back, front.get());
        } else {
            view()->addSubview(back);
        }
    }
    if (auto backback = popPersonViewWithFrame(backbackCardViewFrame())) {
        backbackCardView_ = backback;
        if (auto back = backCardView_.lock()) {
            view()->insertSubviewBelow(backback, back.get());
        } else {
            view()->addSubview(backback);
        }
    }
}

Person ChoosePersonViewController::personFor(const ModeSearchItem& member) const {
    // The second location field shows the distance when it is allowed and non-empty, otherwise the
    // province.
    const bool distance = mayShowDistance() && !member.distance.isEmpty();
    return Person::initWithName(member.nickname, member.big_avatar, member.age, member.uid,
                                member.province, distance ? member.distance : member.province,
                                member);
}

void ChoosePersonViewController::addCards() {
    if (dataSource_.isEmpty()) {
        return;
    }
    // Reversing and then taking from the end keeps the page order in photos_, while dataArray1_
    // stores the page reversed. For a page [A, B, C], dataArray1_ gets C, B, A and numPhoto_
    // becomes 3. Popping A first gives tag 2, which is A's index in dataArray1_. This keeps each
    // tag equal to its member's index across later pages too.
    std::reverse(dataSource_.begin(), dataSource_.end());
    dataArray1_.append(dataSource_);
    numPhoto_ = int(dataArray1_.size());
    while (!dataSource_.isEmpty()) {
        photos_.append(personFor(dataSource_.takeLast()));
    }
}

platform::SwipeOptions ChoosePersonViewController::cardOptions() {
    platform::SwipeOptions options;
    // Each pan update disables window touches. It also raises the lower cards in proportion to
    // thresholdRatio: at a ratio of 1 the back card is 10 points up and the third 20 points up.
    options.delegate = std::static_pointer_cast<ChoosePersonViewController>(self());
    options.threshold = kThreshold;
    options.onPan = platform::boundTo(this, [this](const platform::SwipeState& state) {
        setWindowTouches(false);
        const double ratio = state.thresholdRatio;
        if (auto back = backCardView_.lock()) {
            back->setFrame(backCardViewFrame().translated(0, -10 * ratio));
        }
        if (auto backback = backbackCardView_.lock()) {
            backback->setFrame(backbackCardViewFrame().translated(0, -20 * ratio));
        }
    });
    return options;
}

std::shared_ptr<ChoosePersonView> ChoosePersonViewController::popPersonViewWithFrame(
    const QRectF& frame) {
    // An empty queue returns nullptr, so callers leave that pile slot empty.
    if (photos_.isEmpty()) {
        return nullptr;
    }
    personView_ = View::make<ChoosePersonView>(frame, photos_.first(), cardOptions());
    // Counting numPhoto_ down gives each card the index of its member in dataArray1_; see
    // addCards.
    numPhoto_ -= 1;
    personView_->setTag(numPhoto_);
    personView_->setUserInteractionEnabled(true);
    personView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer& tap) {
            if (tap.view() != nullptr) {
                onTapUsedetails(*tap.view());
            }
        })));
    photos_.removeFirst();
    // Taking the last queued member requests the next page. This card is still returned, and the
    // page's arrival later replaces it along with the rest of the pile.
    if (photos_.isEmpty()) {
        initData();
    }
    return personView_;
}

void ChoosePersonViewController::setFrontCardView(const std::shared_ptr<ChoosePersonView>& card) {
    frontCardView_ = card;
    currentPerson_ = card ? card->person() : Person();
}

void ChoosePersonViewController::viewWasChosen(View& view, SwipeDirection direction) {
    setWindowTouches(true);
    // Falls back to currentPerson_ when the chosen view is not a ChoosePersonView. A right swipe
    // rings the member with their shared-friend count.
    auto* chosen = dynamic_cast<ChoosePersonView*>(&view);
    const Person& person = chosen != nullptr ? chosen->person() : currentPerson_;
    if (direction == SwipeDirection::Right) {
        UsersManager::share().ring(nullptr, person.numberOfSharedFriends);
    }
    // A card thrown away by an arriving page while it left moves no pile.
    if (chosen == nullptr || chosen == frontCardView()) {
        advancePile();
    }
}

void ChoosePersonViewController::advancePile() {
    // Assigning through setFrontCardView also updates currentPerson_. The two remaining cards move
    // into their new frames over 0.1 seconds before a new third card is popped.
    setFrontCardView(backCardView_.lock());
    backCardView_ = backbackCardView_;
    backbackCardView_.reset();
    auto front = frontCardView_.lock();
    auto back = backCardView_.lock();
    const QRectF frontFrame = frontCardViewFrame();
    const QRectF backFrame = backCardViewFrame();
    View::animate(0.1, [front, back, frontFrame, backFrame] {
        if (front) {
            front->setFrame(frontFrame);
        }
        if (back) {
            back->setFrame(backFrame);
        }
    });
    auto backback = popPersonViewWithFrame(backbackCardViewFrame());
    if (!backback) {
        return;
    }
    backbackCardView_ = backback;
    // The new card goes below the lowest card still on the pile and fades in over 0.2 seconds.
    if (back) {
        view()->insertSubviewBelow(backback, back.get());
    } else if (front) {
        view()->insertSubviewBelow(backback, front.get());
    } else {
        view()->addSubview(backback);
    }
    backback->setAlpha(0);
    View::animate(0.2, [backback] { backback->setAlpha(1); });
}

void ChoosePersonViewController::viewDidCancelSwipe(View&) {
    setWindowTouches(true);
}

// ------------------------------------------------------------- the buttons

void ChoosePersonViewController::onTapPass(View& button) {
    // With no front card the button only shakes.
    platform::ViewShake::shake(button, platform::ViewShake::Axis::Horizontal);
    if (auto front = frontCardView_.lock()) {
        platform::SwipeToChoose::swipe(*front, SwipeDirection::Left);
    }
}

void ChoosePersonViewController::onTapRing(View& button) {
    platform::ViewShake::shake(button, platform::ViewShake::Axis::Horizontal);
    if (auto front = frontCardView_.lock()) {
        platform::SwipeToChoose::swipe(*front, SwipeDirection::Right);
    }
}

void ChoosePersonViewController::onTapUsedetails(View& card) {
    const int index = card.tag();
    // A tag outside dataArray1_ is logged and ignored. This happens, for example, when removeCache
    // has cleared the list while old cards are still shown.
    if (index < 0 || index >= dataArray1_.size()) {
        qCWarning(lcApp) << "swipe cards: a card without its member was tapped";
        return;
    }
    Person::share().transferUserDetails(navigationController(), dataArray1_.at(index));
}

void ChoosePersonViewController::removeCache() {
    // With dataSource_ now empty, initData requests a fresh page.
    dataArray1_.clear();
    dataSource_.clear();
    photos_.clear();
    numPhoto_ = 0;
    initData();
}

// ---------------------------------------------------------- the shake icon

void ChoosePersonViewController::initShakeView() {
    shakeIcon_ = View::make<ImageView>(QRectF(0, 0, 25, 25));
    shakeIcon_->setImage(Bundle::image(QStringLiteral("yaoyiyao1")));
    QList<platform::Image> frames;
    // Loads seven frames, yaoyiyao1 through yaoyiyao7, shown over one second. The animation starts
    // only while kShakeSeenKey is absent from the user defaults.
    for (int i = 1; i <= 7; ++i) {
        frames.append(Bundle::image(QStringLiteral("yaoyiyao%1").arg(i)));
    }
    shakeIcon_->setAnimationImages(frames);
    shakeIcon_->setAnimationDuration(1.0);
    shakeIcon_->setAnimationRepeatCount(0);
    if (!platform::UserDefaults::standard().contains(QLatin1String(kShakeSeenKey))) {
        shakeIcon_->startAnimating();
    }
    shakeIcon_->setUserInteractionEnabled(true);
    platform::Accessibility::setIdentifier(*shakeIcon_, QStringLiteral("choose.shake"));
    shakeIcon_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { yaoyiyaoClick(); })));
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withCustomView(shakeIcon_));
}

void ChoosePersonViewController::yaoyiyaoClick() {
    // Storing the key stops the icon from animating on later appearances.
    platform::UserDefaults::standard().setString(QLatin1String(kShakeSeenKey),
                                                 QStringLiteral("yaoyiyao"));
    if (shakeIcon_) {
        shakeIcon_->stopAnimating();
    }
    AppManager::share().transferShake(navigationController());
}
