#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Screens/TabBarController.h"

class MainTabBarController;

namespace platform {
class NavigationController;
class ViewController;
}  // namespace platform

// The application's delegate: the entry point of the life cycle. One
// instance, made by the platform at launch (install() names the class) and
// reached through shared().
//
// At launch it starts the services in a fixed order: the store, the
// read-only image folder and the notices poller (will finish); the light
// status bar, usage statistics, the push SDK and the notification
// registration (did finish); a location fix once the window's first frame is
// on screen. It reports the member's online
// state as the app leaves and returns ("online" "0"/"1"), stops and starts
// the push SDK, keeps the conversations tab's unread badge, routes a tapped
// remote notification to the screen its payload names and forwards the
// screens' banner requests to the tab frame.
//
// After every sign-in the router makes a new tab frame the window's root and
// calls initMainBoard(): the delegate takes the frame's tabs, puts the
// featured cards in tab 0, asks the server which tab 3 to show and uploads
// the push client id; it is the tab bar's delegate from then on. A frame
// replaced by a later sign-in is stopped before the new one is taken.
//
// Remote-notification payloads come from outside: a uid must be digits, a
// web address http or https, else the notification is logged and dropped
// (the completion is still called). Main thread only.
class AppDelegate : public platform::ApplicationDelegate,
                    public platform::TabBarControllerDelegate {
  public:
    // Names this class as the application's delegate and installs the
    // router's and the session's hooks into it.
    static void install();
    // The application's delegate; none before launch made it.
    static AppDelegate* shared();

    // The services the life cycle starts and stops, in the order of the
    // launch phases. The defaults are the app's own; tests put recorders in.
    struct Services {
        std::function<void()> openStore;
        std::function<void()> addImageFolder;
        std::function<void()> startNotices;
        std::function<void()> startLocation;
        std::function<void()> startUsageStats;
        std::function<void()> startPushSdk;
        std::function<void()> stopPushSdk;
        static Services app();
    };

    AppDelegate();
    explicit AppDelegate(Services services);
    ~AppDelegate() override;

    // --- Application life cycle ---
    bool willFinishLaunching(platform::Application&, const QVariantMap& options) override;
    bool didFinishLaunching(platform::Application&, const QVariantMap& options) override;
    void didPaintFirstFrame(platform::Application&) override;
    void willResignActive(platform::Application&) override;
    void didEnterBackground(platform::Application&) override;
    void willEnterForeground(platform::Application&) override;
    void didBecomeActive(platform::Application&) override;
    void willTerminate(platform::Application&) override {}

    // --- Notifications ---
    void didRegisterUserNotificationSettings(platform::Application&,
                                             platform::NotificationTypes types) override;
    void didRegisterForRemoteNotifications(platform::Application&,
                                           const QByteArray& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(platform::Application&,
                                                 const platform::PlatformError& error) override;
    void didReceiveRemoteNotification(
        platform::Application&, const QVariantMap& userInfo,
        std::function<void(platform::BackgroundFetchResult)> completion) override;

    // Registration by OS version: at 8.0 or later through user-notification
    // settings (the remote token follows their answer), else the older step.
    void registerUserNotification();
    // Logs the remote notification the app was launched with; routes nothing.
    void receiveNotificationByLaunchingOptions(const QVariantMap& options);
    // The same registration, but at 8.0 or later the remote token is asked
    // for before the user-notification settings are registered.
    void registerRemoteNotification();
    // Logs what the usage statistics' online configuration reported (its
    // values masked like every logged parameter).
    void onlineConfigCallBack(const QVariantMap& notification);
    // "<0a1b 2c3d>" → "0a1b2c3d": the hexadecimal digits of a token's text.
    static QString deviceTokenText(const QByteArray& token);
    // The leading number of a version text ("7.1.2" reads 7.1).
    static double leadingVersionNumber(const QString& version);

    // --- Tabs ---
    // Sets the tabs of the tab frame that has just become the window's root.
    void initMainBoard(platform::ViewController& tabFrame);
    MainTabBarController* mainTabBarController() const { return mainTabBarController_.get(); }
    // Element i of the tabs as set up (tab 0 the featured cards, tab 3 the
    // storyboard's radar); none before set-up or past the end.
    platform::NavigationController* getCurrentNavigationController(qsizetype index) const;
    // The navigation controller really shown in tab `index` (the map variant
    // of tab 3 when that one is in place).
    platform::NavigationController* shownNavigationController(qsizetype index) const;
    // Writes the tab frame's screen names, in tab order, under kTabBarOrder.
    void saveTabOrder();
    // The name a tab goes by in the saved order: the class of a navigation
    // controller's top screen, else the screen's own class.
    static QString tabName(platform::ViewController& screen);

    bool shouldSelectViewController(platform::TabBarController&,
                                    platform::ViewController&) override;
    void didSelectViewController(platform::TabBarController&, platform::ViewController&) override;

    // --- Badge of the conversations tab ---
    // Above 0: stored and shown; 0: the badge and the stored count go.
    void setMessagesBadge(quint64 count);
    // The stored count less n, never below 0; shown when 1…500, else removed.
    void setMessagesBadgeReduce(quint64 n);
    quint64 messagesUnreadNumber() const { return messagesUnreadNumber_; }

    // --- Notice banner ---
    void topWebViewVisible(bool show);
    void setShowTopView(bool show) { showTopView_ = show; }
    bool showTopView() const { return showTopView_; }
    // Shows the banner again when the current screen allows it.
    void setTopWebViewVisible();

    // --- Account switch ---
    bool directLogining() const { return directLogining_; }
    void setDirectLogining(bool on) { directLogining_ = on; }
    // For the screen that acts on the switch: the flag, cleared, so that a
    // later start signs in as usual.
    bool takeDirectLogining() { return std::exchange(directLogining_, false); }
    // Switches accounts: sets the flag and has the router make the sign-in
    // storyboard the window's root.
    void directLogin();

    // --- Reports (answers ignored) ---
    static void saveClientStatus(const QString& online);
    static void sendPushNotfication();

    // The newest log file of the documents folder: the full paths of the
    // entries named "_log_…", compared as plain text, the greatest; null when
    // there is none.
    static QString currentLogFilePath();

    static constexpr const char* kTabBarOrder = "kTabBarOrder";

  private:
    void routeRemoteNotification(const QVariantMap& payload);
    void applyRadarConfirm(MainTabBarController& frame,
                           std::vector<std::shared_ptr<platform::ViewController>> tabs,
                           bool confirm);
    void stopOldFrame();

    Services services_;
    std::shared_ptr<MainTabBarController> mainTabBarController_;
    std::vector<std::shared_ptr<platform::ViewController>> arrayNavController_;
    platform::NavigationController* messageNavigationController_ = nullptr;
    quint64 messagesUnreadNumber_ = 0;
    bool showTopView_ = false;
    bool directLogining_ = false;
};
