/*
 * Builds the launch screen in code and decides where the app goes next. loadView lays out the
 * picture, the bottom band, the logo, the slogan and the spinner against the screen bounds.
 * viewDidLoad moves them for 480-point-high screens, then either opens sign-in at once or
 * activates the device and runs spalsh. spalsh reads the saved login asynchronously and branches
 * to userLogin, which signs in over the network, stores the owner and moves to the main frame, or
 * to delayRegister, which opens sign-up on a timer. decisionStarted_, set by spalsh and read by
 * delayRegister, makes the wait include the time the read took.
 */
#include "ViewControllers/Account/Flash.h"

#include <algorithm>

#include "App/AppManager.h"
#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Models/Account/ModeDeviceActive.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ActivityIndicator.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using platform::ActivityIndicator;
using platform::ImageView;
using platform::Label;
using platform::View;

namespace {

// The fixed frames used for this height assume a 320-point-wide screen.
constexpr double kThreePointFiveInchHeight = 480;

// Tags a view with an accessibility identifier so it can be found by that name.
void name(View& view, const char* identifier) {
    platform::Accessibility::setIdentifier(view, QLatin1String(identifier));
}

}  // namespace

void Flash::registerScene() {
    platform::StoryboardRegistry::shared().registerInitialScene(QLatin1String(kStoryboard), [] {
        return std::make_shared<platform::NavigationController>(std::make_shared<Flash>());
    });
}

void Flash::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);

    // Centred horizontally: on a 375-wide screen x = (375 − 260) / 2 = 57.5.
    imageFlash_ = View::make<ImageView>(QRectF((bounds.width() - 260) / 2, 60, 260, 240));
    // The picture is a plain image filled with the brand colour, not a loaded asset.
    imageFlash_->setImage(platform::Image::filled(UIColor::yf_mainColorAlpha(), QSizeF(260, 240)));
    imageFlash_->setCornerRadius(12);
    imageFlash_->setClipsToBounds(true);
    name(*imageFlash_, "flash.picture");
    root->addSubview(imageFlash_);

    const double bottom = bounds.height();
    // A light grey band filling the bottom 230 points behind the logo, the slogan and the spinner.
    imageYFLabel_ = View::make<Label>(QRectF(0, bottom - 230, bounds.width(), 230));
    imageYFLabel_->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
    root->addSubview(imageYFLabel_);

    // The logo sits 200 points above the bottom, inside the band; its text is a label added as a
    // subview.
    imageFlashYF_ =
        View::make<ImageView>(QRectF((bounds.width() - 140) / 2, bottom - 200, 140, 80));
    imageFlashYF_->setImage(platform::Image::filled(UIColor::yf_mainColor(), QSizeF(140, 80)));
    imageFlashYF_->setCornerRadius(16);
    imageFlashYF_->setClipsToBounds(true);
    name(*imageFlashYF_, "flash.logo");
    root->addSubview(imageFlashYF_);
    auto logoText = View::make<Label>(QRectF(0, 0, 140, 80));
    logoText->setText(QStringLiteral("Lumeno"));
    logoText->setTextColor(Qt::white);
    logoText->setFont(platform::Font::boldSystemFont(26));
    logoText->setTextAlignment(platform::TextAlignment::Center);
    imageFlashYF_->addSubview(logoText);

    // The slogan is drawn by a label inside this otherwise empty image view.
    image_flashLabel_ =
        View::make<ImageView>(QRectF((bounds.width() - 152) / 2, bottom - 100, 152, 19));
    name(*image_flashLabel_, "flash.slogan");
    root->addSubview(image_flashLabel_);
    auto slogan = View::make<Label>(QRectF(0, 0, 152, 19));
    slogan->setText(QStringLiteral("认真交友 · 真诚相遇"));
    slogan->setTextColor(QColor(0x88, 0x88, 0x88));
    slogan->setFont(platform::Font::systemFont(13));
    slogan->setTextAlignment(platform::TextAlignment::Center);
    image_flashLabel_->addSubview(slogan);

    // The spinner sits 60 points above the bottom, centred.
    loadingView_ = View::make<ActivityIndicator>(ActivityIndicator::Style::Gray);
    loadingView_->setFrame(QRectF((bounds.width() - 20) / 2, bottom - 60, 20, 20));
    name(*loadingView_, "flash.loading");
    root->addSubview(loadingView_);
    setView(root);
}

void Flash::viewDidLoad() {
    // Exact comparison with 480. The frames follow the 320-wide layout: the picture's x of 30 is
    // (320 − 260) / 2, and the band runs from 290 to the bottom at 480, 190 points high instead of
    // 230.
    if (screenBounds().height() == kThreePointFiveInchHeight) {
        imageFlash_->setFrame(QRectF(30, 30, 260, 240));
        imageYFLabel_->setFrame(QRectF(0, 290, 320, 190));
        imageFlashYF_->setFrame(QRectF(94, 320, 140, 80));
        image_flashLabel_->setFrame(QRectF(82, 405, 152, 19));
        loadingView_->setFrame(QRectF(150, 440, 20, 20));
    }
    // After an account switch it skips the bar hiding, the map setup, the activation and the
    // saved-login read.
    if (AppManager::share().isDirectLogining()) {
        openSignIn();
        return;
    }
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        nav->setToolbarHidden(true, true);
    }
    // The map is set up before the activation and the saved-login read start.
    LocationManager::share().initMap();
    userActive();
    spalsh();
}

void Flash::viewWillAppear(bool) {
    platform::UsageStatsSdk::shared().beginLogPageView(QStringLiteral("Flash"));
}

void Flash::viewWillDisappear(bool) {
    platform::UsageStatsSdk::shared().endLogPageView(QStringLiteral("Flash"));
}

void Flash::userActive() {
    UsersManager& users = UsersManager::share();
    if (users.isActive()) {
        return;
    }
    const AppConfig& config = AppConfig::instance();
    // Logs the version, the app name and the build number before activation, and only on devices
    // not yet activated.
    qCInfo(lcUi).noquote() << QStringLiteral("当前应用软件版本:%1").arg(config.shortVersion());
    qCInfo(lcUi).noquote() << QStringLiteral("当前应用名称：%1").arg(config.displayName());
    qCInfo(lcUi).noquote() << QStringLiteral("当前应用版本号码：%1").arg(config.buildVersion());

    ModeDeviceActive active;
    active.fr = config.channel();
    active.platform = config.platformName();
    active.code = config.productCode();
    active.version_code = config.buildVersion();
    active.version_name = config.shortVersion();
    const QRectF bounds = screenBounds();
    // %f prints six decimals, so a 375 × 667 screen gives "375.000000X667.000000".
    active.resolution = QString::asprintf("%fX%f", bounds.width(), bounds.height());
    users.createActive(active);
}

void Flash::spalsh() {
    // The saved login's password and session id live in the credential
    // store, which answers asynchronously (or not at all within its bounded
    // wait): the decision waits for that read, the spinner turning meanwhile.
    loadingView_->startAnimating();
    // Recorded before the asynchronous read so that delayRegister can subtract the time the read
    // took.
    decisionStarted_ = platform::MainQueue::instance().now();
    UsersManager::share().loadLastLogined(
        platform::boundTo(this, [this](const ModeUserLogined& saved) {
            // A saved login missing any of the sid, the uid or the password goes the sign-up way.
            if (!Util::isBlank(saved.sid) && !Util::isBlank(saved.uid) &&
                !Util::isBlank(saved.password)) {
                userLogin(saved);
            } else {
                delayRegister();
            }
        }));
}

// Sends the saved uid as login_name together with the saved password.
void Flash::userLogin(const ModeUserLogined& saved) {
    loadingView_->startAnimating();
    Parameters parameters;
    parameters.insert(QStringLiteral("login_name"), saved.uid);
    parameters.insert(QStringLiteral("password"), saved.password);
    // Copied because the server's user does not carry the password; it is written back onto the
    // user before it is stored.
    const QString password = saved.password;
    HttpClientUtil::userLogin(
        parameters,
        platform::guarded(lifetime().token(), [this, password](std::optional<ModeUser> user,
                                                               std::optional<ApiError> error) {
            // The spinner is stopped and removed whatever the outcome.
            stopLoading();
            if (error || !user) {
                openSignIn();
                return;
            }
            // A negative error is the server's refusal: its reason is shown, then sign-in opens.
            if (user->error < 0) {
                Show::showNotification(this, user->error_reason);
                openSignIn();
                return;
            }
            // Set before setUserOwner and createLoginedUser, so the owner and the stored login
            // both carry the password.
            user->password = password;
            UsersManager::share().setUserOwner(*user);
            SLStoreUtil::createLoginedUser(*user);
            AppManager::share().setIsLogined(true);
            AppManager::share().transferMainFrame(view().get());
        }));
}

void Flash::delayRegister() {
    loadingView_->startAnimating();
    // The wait counts from the start of the decision: the time the saved
    // login's read took is part of it.
    double wait = kRegisterDelay;
    // For example, a read that took 1.2 seconds leaves a wait of 1.8; a read that took 5 seconds
    // gives 0 through the max.
    if (decisionStarted_) {
        wait = std::max(
            0.0, kRegisterDelay - (platform::MainQueue::instance().now() - *decisionStarted_));
    }
    // A one-shot timer; sign-up opens once, after the computed wait.
    scheduleTimer(wait, false, [this](platform::Timer&) {
        stopLoading();
        AppManager::share().transferRegisterDefault(navigationController());
    });
}

// The overlay is hidden after kRegisterDelay seconds whether or not the sign-up has answered.
void Flash::btn() {
    // Each tap's box is its own and goes with its own timer.
    scheduleTimer(kRegisterDelay, false,
                  [box = ProgressOverlay::showOn(view().get(), true)](platform::Timer&) {
                      box->hide(true);
                      box->removeFromView();
                  });
    Parameters parameters;
    // Sends fixed values for sex and age.
    parameters.insert(QStringLiteral("sex"), QStringLiteral("1"));
    parameters.insert(QStringLiteral("age"), QStringLiteral("24"));
    HttpClientUtil::userRegister(
        parameters, platform::guarded(lifetime().token(), [](std::optional<ModeUser> user,
                                                             std::optional<ApiError> error) {
            // Only an accepted sign-up becomes an account.
            if (error || !user || user->error < 0) {
                return;
            }
            // Stores the new user both as a user and as the saved login, without moving to another
            // screen.
            UsersManager::share().setUserOwner(*user);
            SLStoreUtil::createUser(*user);
            SLStoreUtil::createLoginedUser(*user);
        }));
}

// Removing the spinner from its superview takes it off the screen, not just stops it.
void Flash::stopLoading() {
    loadingView_->stopAnimating();
    loadingView_->removeFromSuperview();
}

void Flash::openSignIn() {
    AppManager::share().transferUserLogin(navigationController());
}
