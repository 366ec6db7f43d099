/*
 * The common radar screen of tab 3. loadView makes a clipped root, and viewDidLoad builds the
 * subclass's background, a sweep centred on the own-avatar spot, the labels, a one-second timer
 * and the grid of member spots. At each appearance, viewWillAppear sets the app's chrome, lets the
 * timer call tick(), asks the subclass for the location state, starts the sweep and fades in the
 * count. getRader appends fetched members to listRaderData_. placeNext moves one of them onto a
 * random free spot from listGridPoint_ and keeps it in listGridTemp_. removeAllRadarUsers empties
 * listGridTemp_, and initPoints refills listGridPoint_; callers run both together so each spot is
 * used once per round.
 */
#include "ViewControllers/Nearby/NearbyRadarScreen.h"

#include <QRandomGenerator>

#include <algorithm>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/UsageStatsManager.h"
#include "Core/AppConfig.h"
#include "Models/Discovery/ModeRadar.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Label.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ScrollNum/ZCWScrollNumView.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Nearby/RadarSweepView.h"

namespace {

// NearByIIII's map tint uses the same colour, with transparency.
const QColor kRadarBackground(58, 20, 48);
const QColor kRingProgress(211, 211, 211);
constexpr double kNumbersDelay = 3;
constexpr double kFadeIn = 2;
constexpr double kClearSeconds = 1;
// Cleared avatars slide to this top y while they fade out.
constexpr double kClearedY = 568;

// An empty address, or the default small avatar, means the own avatar is not shown.
QString ownAvatarAddress() {
    return Util::getImagePath(UsersManager::share().getAvatar());
}

}  // namespace

NearbyRadarScreen::NearbyRadarScreen()
    : random_([] { return QRandomGenerator::global()->generate(); }) {}

NearbyRadarScreen::~NearbyRadarScreen() = default;

// Five columns (x 0 to 240) by seven rows (y 20 to 380), 60 apart, make 35 spots, listed column by
// column.
QList<ModePoint> NearbyRadarScreen::gridPoints() {
    QList<ModePoint> points;
    for (quint64 x = 0; x <= 240; x += 60) {
        for (quint64 y = 20; y <= 380; y += 60) {
            points.append(ModePoint{x, y});
        }
    }
    return points;
}

// A spot is hidden inside the zone around the view's centre (±64 across, ±reach down) or in the
// button's top-right corner. For example, with centre (160, 284) and a height of 568, reach is 92.
// That hides x 120 and 180 at y 200, 260 and 320, plus x 180 and 240 at y 20: 8 spots.
bool NearbyRadarScreen::isHiddenPoint(const ModePoint& point, const QPointF& centre,
                                      double screenHeight) {
    const bool shortScreen = screenHeight == 480;
    const auto x = static_cast<double>(point.x);
    const auto y = static_cast<double>(point.y);
    const double reach = shortScreen ? 64 : 92;
    const bool ownZone = x > centre.x() - 64 && x < centre.x() + 64 && y > centre.y() - reach &&
                         y < centre.y() + reach;
    const bool buttonCorner = x >= 180 && (shortScreen ? y <= 70 : y < 70);
    return ownZone || buttonCorner;
}

// The distance is used unless it is blank, else the province. For example, age 23 with distance
// "1km" gives " 23岁 1km".
QString NearbyRadarScreen::infoText(const ModeRadarUserItem& item) {
    const QString where = Util::isBlank(item.distance) ? item.province : item.distance;
    return QStringLiteral(" %1岁 %2").arg(item.age).arg(where);
}

bool NearbyRadarScreen::isDefaultAvatar(const QString& address) {
    return address == AppConfig::instance().defaultSmallAvatar();
}

// The app's shared manager's provider is used when it exists; otherwise a new provider is made
// only to read the state.
std::shared_ptr<platform::LocationProvider> NearbyRadarScreen::locationProvider() {
    if (auto manager = LocationManager::share().manager) {
        return manager;
    }
    return platform::LocationProvider::make();
}

// Not-yet-asked authorization counts as usable; turned-off location services never do.
bool NearbyRadarScreen::locationUsable(const platform::LocationProvider& location) {
    const platform::LocationAuthorization status = location.authorizationStatus();
    return location.locationServicesEnabled() &&
           (status == platform::LocationAuthorization::AuthorizedAlways ||
            status == platform::LocationAuthorization::NotDetermined);
}

void NearbyRadarScreen::loadView() {
    auto root = platform::View::make<platform::View>(screenBounds());
    root->setBackgroundColor(kRadarBackground);
    root->setClipsToBounds(true);
    setView(root);
}

void NearbyRadarScreen::buildBackground(platform::View& /*root*/) {}

void NearbyRadarScreen::viewDidLoad() {
    platform::View& root = *view();
    buildBackground(root);
    const QPointF centre = root.bounds().center();
    // The sweep is centred on the own avatar's centre, its origin plus half its size, not on the
    // view's centre. Its side is the width plus 120, for example 440 for a width of 320.
    const QPointF own = ownAvatarOrigin(centre) + QPointF(kOwnAvatarSize / 2, kOwnAvatarSize / 2);
    const double side = root.bounds().width() + 120;
    imageViewRader_ = platform::View::make<RadarSweepView>(
        QRectF(own.x() - side / 2, own.y() - side / 2, side, side));
    root.addSubview(imageViewRader_);
    buildLabels(root);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        nav->setToolbarHidden(true, true);
    }
    // The timer repeats every second for the screen's life. isTimerStart_ is set in viewWillAppear
    // and cleared in viewDidDisappear, so ticks run only between them.
    radarTimer_ = scheduleTimer(1.0, true, [this](platform::Timer&) {
        if (isTimerStart_) {
            tick();
        }
    });
    initRaderUserPanel();
    initPoints();
}

void NearbyRadarScreen::buildLabels(platform::View& root) {
    const QRectF box = root.bounds();
    textViewGps_ = platform::View::make<platform::Label>(
        QRectF(30, box.center().y() - 40, box.width() - 60, 80));
    textViewGps_->setText(
        QStringLiteral("无法获取你的位置信息\n请在系统设置中允许本应用使用定位服务"));
    textViewGps_->setTextColor(Qt::white);
    textViewGps_->setFont(platform::Font::systemFont(14));
    textViewGps_->setNumberOfLines(0);
    textViewGps_->setTextAlignment(platform::TextAlignment::Center);
    textViewGps_->setHidden(true);
    platform::Accessibility::setIdentifier(*textViewGps_, QStringLiteral("nearby.gps"));
    root.addSubview(textViewGps_);

    // Three digits, matching the cap of 999 in getRader.
    scrollNumber_ = platform::View::make<ZCWScrollNumView>(QRectF(12, 26, 48, 22));
    scrollNumber_->setNumberSize(3);
    scrollNumber_->setDigitColor(Qt::white);
    scrollNumber_->didConfigFinish();
    scrollNumber_->setAlpha(0);
    root.addSubview(scrollNumber_);
    randomNum_ = platform::View::make<platform::Label>(QRectF(64, 26, 110, 22));
    randomNum_->setText(QStringLiteral("位附近的人"));
    randomNum_->setTextColor(Qt::white);
    randomNum_->setFont(platform::Font::systemFont(13));
    randomNum_->setAlpha(0);
    root.addSubview(randomNum_);

    // Bottom lies 49 above the view's lower edge, and the hint sits 34 above it.
    const double bottom = box.height() - 49;
    newsLab_ = platform::View::make<platform::Label>(QRectF(0, bottom - 34, box.width(), 24));
    newsLab_->setText(QStringLiteral("点击头像，和附近的TA打个招呼吧"));
    newsLab_->setTextColor(Qt::white);
    newsLab_->setFont(platform::Font::systemFont(13));
    newsLab_->setTextAlignment(platform::TextAlignment::Center);
    newsLab_->setAlpha(0);
    root.addSubview(newsLab_);
}

// There are three cases: with no usable address an existing avatar is removed; an existing avatar
// only changes its image when the address differs; otherwise a new one is made at ownAvatarOrigin.
void NearbyRadarScreen::makeOwnAvatar() {
    const QString address = ownAvatarAddress();
    if (address.isEmpty() || isDefaultAvatar(address)) {
        if (userAvater_) {
            userAvater_->removeFromSuperview();
            userAvater_.reset();
        }
        return;
    }
    if (userAvater_) {
        if (userAvater_->imageURL() != address) {
            userAvater_->setImageURL(address);
        }
        return;
    }
    const QPointF origin = ownAvatarOrigin(view()->bounds().center());
    userAvater_ = platform::View::make<RingProgressImageView>(
        QRectF(origin, QSizeF(kOwnAvatarSize, kOwnAvatarSize)), Qt::white, kRingProgress);
    userAvater_->setPlaceholderImage(platform::Image(UsersManager::share().getDefaultAvatar(), 2));
    userAvater_->setImageURL(address);
    platform::Accessibility::setIdentifier(*userAvater_, QStringLiteral("nearby.ownAvatar"));
    view()->addSubview(userAvater_);
}

void NearbyRadarScreen::setGpsTextVisible(bool visible) {
    textViewGps_->setHidden(!visible);
}

void NearbyRadarScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    UsageStatsManager::share().beginTab4();
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    AppManager::share().setIsShowBottomView(true);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        nav->setToolbarHidden(true, true);
    }
    // The flag is set before applyLocationState so the timer runs whatever state the subclass
    // finds.
    isTimerStart_ = true;
    applyLocationState();
    // The sweep restarts unless the screen is coming back from a tapped member.
    if (!isTapRadarUser_) {
        startSweep();
    }
    after(kNumbersDelay, [this] { showNumbers(); });
    if (userAvater_) {
        userAvater_->setHidden(!ownAvatarVisible());
    }
}

void NearbyRadarScreen::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    UsageStatsManager::share().endTab4();
}

// Unless the screen was left for a tapped member, shown members are cleared and the grid is
// refilled. The flag is then reset so the next time the screen disappears it clears.
void NearbyRadarScreen::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (!isTapRadarUser_) {
        removeAllRadarUsers();
        initPoints();
    }
    isTapRadarUser_ = false;
    isTimerStart_ = false;
}

void NearbyRadarScreen::startSweep() {
    imageViewRader_->startTurning();
}

void NearbyRadarScreen::showNumbers() {
    platform::View::animate(kFadeIn, [this] {
        scrollNumber_->setAlpha(1);
        randomNum_->setAlpha(1);
    });
}

void NearbyRadarScreen::after(double seconds, std::function<void()> step) {
    scheduleTimer(seconds, false, [step = std::move(step)](platform::Timer&) { step(); });
}

// Only one fetch runs at a time. A fetch that fetches_.end rejects, an error or an empty answer
// changes nothing. The count is capped at 999 for three digits; for example, a total of 1020 shows
// 999.
void NearbyRadarScreen::getRader() {
    if (fetches_.isLoading()) {
        return;
    }
    const auto fetch = fetches_.start();
    Parameters parameters;
    HttpClientUtil::getRadar(fetch, parameters,
                             platform::boundTo(this, [this, fetch](std::optional<ModeRadar> answer,
                                                                   std::optional<ApiError> error) {
                                 if (!fetches_.end(fetch) || error || !answer) {
                                     return;
                                 }
                                 listRaderData_.append(answer->list);
                                 fetchedCount_ += static_cast<unsigned>(answer->list.size());
                                 scrollNumber_->setNumber(std::min(fetchedCount_, 999U), 0, 0.5);
                             }));
}

void NearbyRadarScreen::initPoints() {
    listGridPoint_ = gridPoints();
}

// Placing is skipped while the radar is off.
void NearbyRadarScreen::showRaderUser() {
    if (!isLocationServicesEnabled_) {
        return;
    }
    placeNext();
}

// The hint fades in once kNewsAfter members are shown. Placing stops at kMaxShown or when no data
// is left. The last fetched item goes to a random visible spot, and that spot is taken out of the
// grid, so no two members share one.
void NearbyRadarScreen::placeNext() {
    if (listGridTemp_.size() >= size_t(kNewsAfter)) {
        platform::View::animate(kFadeIn, [this] { newsLab_->setAlpha(1); });
    }
    if (listGridTemp_.size() >= size_t(kMaxShown) || listRaderData_.isEmpty()) {
        return;
    }
    const QPointF centre = view()->bounds().center();
    const double height = screenBounds().height();
    QList<qsizetype> visible;
    for (qsizetype i = 0; i < listGridPoint_.size(); ++i) {
        if (!isHiddenPoint(listGridPoint_[i], centre, height)) {
            visible.append(i);
        }
    }
    if (visible.isEmpty()) {
        return;
    }
    auto member = std::make_shared<RadarMember>();
    member->item = listRaderData_.takeLast();
    const qsizetype index = visible[qsizetype(nextRandom() % quint32(visible.size()))];
    const ModePoint point = listGridPoint_.takeAt(index);
    member->item._point = point;

    auto avatar = platform::View::make<RingProgressImageView>(
        QRectF(double(point.x), double(point.y), kAvatarSize, kAvatarSize), Qt::white,
        kRingProgress);
    // The avatar holds its member, while the member only holds the avatar weakly (it is read with
    // lock()), so they form no cycle.
    avatar->setParam(member);
    avatar->setTag(0);
    member->view = avatar;
    view()->addSubview(avatar);
    listGridTemp_.push_back(member);
    avatar->setPlaceholderImage(platform::Image(UsersManager::share().getDefaultAvatar(), 2));
    avatar->setImageURL(Util::getImagePath(member->item.small_avatar));
    platform::Accessibility::setIdentifier(*avatar,
                                           QStringLiteral("nearby.member.") + member->item.uid);
    // The tap handler holds the avatar weakly, so the recognizer on the avatar does not keep it
    // alive.
    std::weak_ptr<RingProgressImageView> weak = avatar;
    avatar->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this, weak](platform::GestureRecognizer&) {
            if (auto tapped = weak.lock()) {
                onTapRaderUser(*tapped);
            }
        })));
}

// Each avatar slides down and fades over a second and is removed by a one-shot timer holding it
// and its member. The list is emptied at once so placing can start again; the grid is not refilled
// here.
void NearbyRadarScreen::removeAllRadarUsers() {
    for (const auto& member : listGridTemp_) {
        auto avatar = member->view.lock();
        if (!avatar) {
            continue;
        }
        platform::View::animate(kClearSeconds, [avatar] {
            QRectF frame = avatar->frame();
            frame.moveTop(kClearedY);
            avatar->setFrame(frame);
            avatar->setAlpha(0);
        });
        after(kClearSeconds, [avatar, member] {
            avatar->removeFromSuperview();
            member->view.reset();
        });
    }
    listGridTemp_.clear();
}

// This lists the root's direct subviews that are ring avatars, other than the own avatar. Avatars
// still sliding out are included until they are removed. The list is empty before the view is
// loaded.
std::vector<RingProgressImageView*> NearbyRadarScreen::avatarViews() const {
    std::vector<RingProgressImageView*> views;
    if (!isViewLoaded()) {
        return views;
    }
    for (const auto& subview : viewIfLoaded()->subviews()) {
        auto* avatar = dynamic_cast<RingProgressImageView*>(subview.get());
        if (avatar != nullptr && avatar != userAvater_.get()) {
            views.push_back(avatar);
        }
    }
    return views;
}
