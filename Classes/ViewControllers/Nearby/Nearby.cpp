/*
 * The main storyboard's radar screen: over the common radar it adds the own avatar, a settings
 * button whose sheet clears the radar or turns it back on, and a share-location alert. In
 * viewDidLoad the radar starts off. The alert is posted only when location is usable and the
 * server confirms the radar. Without that confirmation, applyLocationState turns the radar on by
 * itself. The screen is the delegate of the sheet and the alert it holds. Each is detached before
 * it is replaced and again in the destructor, so neither can call back into a screen that is gone.
 */
#include "ViewControllers/Nearby/Nearby.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"

namespace {

// The same text is the button's title and the sheet's title.
const QString kSettings = QStringLiteral("位置信息设置");

}  // namespace

void Nearby::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(QStringLiteral("YFMain"),
                                                         QStringLiteral("Nearby"),
                                                         [] { return std::make_shared<Nearby>(); });
}

// A sheet or alert still on screen may outlive this screen, so its delegate pointer to it is
// cleared.
Nearby::~Nearby() {
    if (sheet_) {
        sheet_->setDelegate(nullptr);
    }
    if (alert_) {
        alert_->setDelegate(nullptr);
    }
}

void Nearby::viewDidLoad() {
    NearbyRadarScreen::viewDidLoad();
    setLocationServicesEnabled(false);
    auto location = locationProvider();
    // The alert is posted to the next main-queue turn and bound to this screen, so it is dropped
    // if the screen goes first.
    if (locationUsable(*location) && UsersManager::share().confirm()) {
        // The alert goes on the window, which the screen may not be in yet.
        platform::MainQueue::instance().post(
            platform::boundTo(this, [this] { showPrivacyAlert(); }));
    }
    const double width = view()->bounds().width();
    // The button starts 20 right of the centre, 5 from the top. For example, with a width of 320
    // it is at x 180, inside the corner that isHiddenPoint keeps members out of (x from 180, y
    // below 70).
    more_ = platform::View::make<platform::Button>(QRectF(width / 2 + 20, 5, 200, 40));
    more_->setTitle(kSettings);
    more_->setTitleColor(Qt::white);
    more_->titleLabel()->setFont(platform::Font::systemFont(14));
    more_->setBackgroundColor(Qt::transparent);
    more_->addTarget(platform::ControlEventTouchUpInside,
                     platform::boundTo(this, [this](platform::Control&) { moreSetting(); }));
    platform::Accessibility::setIdentifier(*more_, QStringLiteral("nearby.more"));
    view()->addSubview(more_);
    // The own avatar is made once here, at load, and not again at each appearance.
    makeOwnAvatar();
}

// When location is usable, the button is shown first. It is hidden again when the server gives no
// confirmation, and then the radar switches on by itself. With confirmation, the radar's state is
// left to the alert and the sheet.
void Nearby::applyLocationState() {
    auto location = locationProvider();
    if (locationUsable(*location)) {
        setGpsTextVisible(false);
        if (listRaderData().isEmpty()) {
            getRader();
        }
        more_->setHidden(false);
        if (!UsersManager::share().confirm()) {
            more_->setHidden(true);
            setLocationServicesEnabled(true);
        }
    } else if (location->authorizationStatus() == platform::LocationAuthorization::Denied) {
        setGpsTextVisible(true);
        more_->setHidden(true);
        setLocationServicesEnabled(false);
    }
}

QPointF Nearby::ownAvatarOrigin(const QPointF& centre) const {
    // Here the small lift of 32 is for a screen 480 high; other heights use 78.
    const double lift = screenBounds().height() == 480 ? 32 : 78;
    return {centre.x() - kOwnAvatarSize / 2, centre.y() - lift};
}

bool Nearby::ownAvatarVisible() const {
    return !UsersManager::share().getLocation();
}

void Nearby::moreSetting() {
    // The old sheet is detached so its late answer cannot reach this screen.
    if (sheet_) {
        sheet_->setDelegate(nullptr);
    }
    sheet_ = std::make_shared<platform::ActionSheet>(kSettings, this, QStringLiteral("取消"),
                                                     QStringLiteral("位置信息清除"),
                                                     QStringList{QStringLiteral("位置信息恢复")});
    sheet_->showInView(view().get());
}

void Nearby::clickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) {
    // Cancel is checked first, so its index is never taken for index 0 or 1.
    if (buttonIndex == sheet.cancelButtonIndex()) {
        return;
    }
    if (buttonIndex == 0) {
        // Clearing slides the shown members away, refills the grid and turns the radar off, so no
        // more members are placed until it is on again. The notice goes on the navigation
        // controller when there is one, else on this screen.
        removeAllRadarUsers();
        initPoints();
        setLocationServicesEnabled(false);
        platform::ViewController* host = navigationController();
        Show::showNotification(host != nullptr ? host : this, QStringLiteral("位置信息已清除"));
    } else if (buttonIndex == 1) {
        setLocationServicesEnabled(true);
    }
}

// The radar is cleared and switched off before the question, so nothing shows until the member
// answers.
void Nearby::showPrivacyAlert() {
    removeAllRadarUsers();
    initPoints();
    setLocationServicesEnabled(false);
    if (alert_) {
        alert_->setDelegate(nullptr);
    }
    alert_ = std::make_shared<platform::AlertView>(
        QStringLiteral("分享位置信息"), QStringLiteral("分享位置信息方便搜索附近的人"), this,
        QStringLiteral("取消"), QStringList{QStringLiteral("分享")});
    alert_->show();
}

void Nearby::clickedButtonAtIndex(platform::AlertView& /*alert*/, int buttonIndex) {
    // Only button index 1 turns the radar on; any other answer leaves it off.
    if (buttonIndex == 1) {
        setLocationServicesEnabled(true);
    }
}
