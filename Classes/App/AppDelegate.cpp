/*
 * Wires the application delegate into the life cycle and into the app's routers, and runs its
 * launch, activation, badge and banner steps. install() registers a factory for the delegate. It
 * also gives AppManager and NoticeRouting small lambdas that look the delegate up through shared()
 * on every call, so they can be installed before the delegate exists and do nothing (or log) when
 * there is none. The one live instance sits in a file-level pointer that the constructor sets.
 * Services bundles the start and stop steps, so the launch order stays in one place and tests can
 * swap the steps. Reports to the server ignore their answers.
 */
#include "App/AppDelegate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/NoticeRouting.h"
#include "App/NotifyManager.h"
#include "App/PushSdkManager.h"
#include "App/UsageStatsManager.h"
#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Models/Account/ModeClientStatus.h"
#include "Models/Questions/ModeYFShow.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Session/LocationManager.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "UIExtensions/ImageCache/RingImageCache.h"

using platform::Application;

namespace {
// Set by the constructor and cleared by the destructor of the same object; null before launch and
// after teardown.
AppDelegate* instance = nullptr;
}  // namespace

void AppDelegate::install() {
    Application::registerDelegateClass([] { return std::make_unique<AppDelegate>(); });
    AppManager::share().setDelegateHooks({
        .initMainBoard =
            [](platform::ViewController& tabFrame) {
                // Looked up at call time rather than captured, because the platform makes the
                // delegate only after install() has run.
                if (AppDelegate* app = shared()) {
                    app->initMainBoard(tabFrame);
                } else {
                    qCCritical(lcApp) << "app: no application delegate to set the tabs up";
                }
            },
        .setDirectLogining =
            [] {
                if (AppDelegate* app = shared()) {
                    app->setDirectLogining(true);
                }
            },
    });
    // The first screen reads the account-switch flag once and acts on it.
    AppManager::share().setDirectLoginingSource([] {
        // Reading the flag clears it (takeDirectLogining), so only the first screen that asks sees
        // a pending account switch; with no delegate the answer is false.
        AppDelegate* app = shared();
        return app != nullptr && app->takeDirectLogining();
    });
    NoticeRouting::install({
        .setMessagesBadge =
            [](quint64 count) {
                if (AppDelegate* app = shared()) {
                    app->setMessagesBadge(count);
                }
            },
        .setTopWebViewVisible =
            [] {
                if (AppDelegate* app = shared()) {
                    app->setTopWebViewVisible();
                }
            },
        .selectedNavigationController = []() -> platform::NavigationController* {
            AppDelegate* app = shared();
            MainTabBarController* frame = app ? app->mainTabBarController() : nullptr;
            // Uses the tabs the frame really shows, not the set-up copy in arrayNavController_,
            // because tab 3 may have been swapped for the map screen after set-up. Null when there
            // is no delegate, no frame, or the selected tab is not a navigation controller.
            return frame ? app->shownNavigationController(frame->selectedIndex()) : nullptr;
        },
    });
}

AppDelegate* AppDelegate::shared() {
    return instance;
}

AppDelegate::Services AppDelegate::Services::app() {
    return {
        .openStore =
            [] {
                // The store is initialised first, before the saved login is loaded in this same
                // step.
                SLStoreUtil::initialize();
                // The saved login's session id is read from the credential
                // store once, so that requests carry it as soon as it came.
                UsersManager::share().loadLastLogined({});
            },
        .addImageFolder =
            [] {
                // Registers <resource path>/<kBundleFolderName> as a read-only source for the ring
                // image cache.
                RingImageCache::addReadOnlyFolder(platform::Bundle::resourcePath() +
                                                  QLatin1Char('/') +
                                                  QLatin1String(RingImageCache::kBundleFolderName));
            },
        .startNotices = [] { NotifyManager::share().initNotifyTimer(); },
        .startLocation = [] { LocationManager::share().initMap(); },
        .startUsageStats = [] { UsageStatsManager::share().usageTrack(); },
        .startPushSdk = [] { PushSdkManager::sharedInstance().startSdk(); },
        .stopPushSdk = [] { PushSdkManager::sharedInstance().stopSdk(); },
    };
}

// The delegate the platform makes runs the app's real services; the other constructor takes
// recorders.
AppDelegate::AppDelegate() : AppDelegate(Services::app()) {}

AppDelegate::AppDelegate(Services services) : services_(std::move(services)) {
    // A newer delegate replaces the pointer. The destructor clears it only while it still points
    // here, so destroying an older delegate leaves the newer one reachable.
    instance = this;
}

AppDelegate::~AppDelegate() {
    if (mainTabBarController_) {
        // Detaches from the tab frame, which may outlive the delegate through its other shared
        // owners, so the frame calls no delegate method on a destroyed object.
        mainTabBarController_->setDelegate(nullptr);
    }
    if (instance == this) {
        instance = nullptr;
    }
}

// --- Launch ---

bool AppDelegate::willFinishLaunching(Application& application, const QVariantMap&) {
    // Launch phase one runs the store and saved login, then the bundled image folder, then the
    // notices poller; pending local notifications and the icon badge are cleared last.
    services_.openStore();
    services_.addImageFolder();
    services_.startNotices();
    application.cancelAllLocalNotifications();
    application.setApplicationIconBadgeNumber(0);
    return true;
}

bool AppDelegate::didFinishLaunching(Application& application, const QVariantMap& options) {
    // Phase two. The push SDK started here is started again at each didBecomeActive; the
    // notification registration and the launch-options log follow it.
    application.setStatusBarStyle(Application::StatusBarStyle::LightContent);
    services_.startUsageStats();
    services_.startPushSdk();
    registerUserNotification();
    receiveNotificationByLaunchingOptions(options);
    return true;
}

// The location upload loads positioning, which the first screen does not
// need: it starts once the window's first frame is on screen.
void AppDelegate::didPaintFirstFrame(Application&) {
    // Also run at each return to the foreground, from willEnterForeground.
    services_.startLocation();
}

// --- Life cycle ---

void AppDelegate::willResignActive(Application&) {
    // Reports offline ("0") as the app stops being active; the answer is not awaited.
    saveClientStatus(QStringLiteral("0"));
}

void AppDelegate::didEnterBackground(Application&) {
    // The tab order is written while the frame still holds its tabs; then the push SDK stops until
    // didBecomeActive starts it again.
    saveTabOrder();
    services_.stopPushSdk();
}

void AppDelegate::willEnterForeground(Application&) {
    services_.startLocation();
    // Online ("1") is reported after location restarts; it pairs with the "0" sent in
    // willResignActive.
    saveClientStatus(QStringLiteral("1"));
}

void AppDelegate::didBecomeActive(Application& application) {
    application.setApplicationIconBadgeNumber(0);
    services_.startPushSdk();
}

void AppDelegate::saveClientStatus(const QString& online) {
    Parameters parameters{{QStringLiteral("online"), online}};
    // The callback does nothing, so failures are neither retried nor logged here.
    HttpClientUtil::saveClientStatus(parameters, [](auto, auto) {});
}

void AppDelegate::sendPushNotfication() {
    Parameters parameters;
    // Sent with no parameters each time a remote notification is routed.
    HttpClientUtil::sendPushNotfication(parameters, [](auto, auto) {});
}

// --- Badge ---

void AppDelegate::setMessagesBadge(quint64 count) {
    // Before initMainBoard has found a conversations tab, or after stopOldFrame, the count is not
    // stored either.
    if (!messageNavigationController_) {
        return;
    }
    messagesUnreadNumber_ = count;
    // A count of 0 removes the badge text. Any other count is shown with no upper cap, e.g. 12
    // shows "12", unlike setMessagesBadgeReduce.
    messageNavigationController_->tabBarItem().setBadgeValue(count > 0 ? QString::number(count)
                                                                       : QString());
}

void AppDelegate::setMessagesBadgeReduce(quint64 n) {
    if (!messageNavigationController_) {
        return;
    }
    platform::TabBarItem& item = messageNavigationController_->tabBarItem();
    // An n of 0 only removes the badge; the stored count stays as it was.
    if (n == 0) {
        item.setBadgeValue({});
        return;
    }
    // Stops at 0 rather than wrapping the unsigned count: stored 2 with n 5 gives 0.
    messagesUnreadNumber_ = messagesUnreadNumber_ > n ? messagesUnreadNumber_ - n : 0;
    // Worked: stored 7 with n 3 leaves 4 and shows "4"; stored 600 with n 50 leaves 550, which is
    // stored but shows no badge.
    const bool shown = messagesUnreadNumber_ >= 1 && messagesUnreadNumber_ <= 500;
    item.setBadgeValue(shown ? QString::number(messagesUnreadNumber_) : QString());
}

// --- Banner ---

void AppDelegate::topWebViewVisible(bool show) {
    if (mainTabBarController_) {
        mainTabBarController_->topWebViewVisible(show);
    }
}

void AppDelegate::setTopWebViewVisible() {
    // Acts only when a screen has allowed the banner through setShowTopView(true); while the flag
    // is false the banner is left as it is.
    if (showTopView_) {
        topWebViewVisible(true);
    }
}

// --- Account switch, online configuration, log files ---

void AppDelegate::directLogin() {
    // The flag is set before the router runs, so the sign-in screen it shows can read it through
    // the source installed in install(). With no key window the router is given null.
    directLogining_ = true;
    platform::KeyWindow* window = platform::KeyWindow::current();
    AppManager::share().directUserLogin(window ? window->rootViewController() : nullptr);
}

void AppDelegate::onlineConfigCallBack(const QVariantMap& notification) {
    // noquote keeps the masked text unquoted in the log.
    qCInfo(lcApp).noquote() << "app: online configuration:" << Log::maskedParameters(notification);
}

QString AppDelegate::currentLogFilePath() {
    const QDir documents(AppConfig::instance().documentsPath());
    QStringList paths;
    // Hidden and system entries count too, and directories as well as files, so a folder named
    // "_log_…" can be the one returned.
    for (const QString& name : documents.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)) {
        const QString path = documents.filePath(name);
        // Filtered by name prefix, then checked to exist at the moment of the scan.
        if (name.startsWith(QLatin1String("_log_")) && QFileInfo::exists(path)) {
            paths.append(path);
        }
    }
    if (paths.isEmpty()) {
        // A null QString when nothing matches.
        return {};
    }
    // Sorted as text, not by number or date: "_log_2" sorts after "_log_10", so "_log_2" is the
    // one returned.
    std::sort(paths.begin(), paths.end());
    return paths.last();
}
