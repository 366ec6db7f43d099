#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Core/NotificationTypes.h"

namespace platform {

// The application object: runs the launch phases, moves through the
// life-cycle states and tells its delegate, keeps the icon badge and the
// scheduled local notifications, and relays notification registration and
// remote notifications between the push service and the delegate.
//
// The states follow the phone's: launched apps start inactive and become
// active; leaving goes active -> inactive -> background; returning goes
// background -> inactive -> active. A call that skips a step runs the steps in
// between, so every delegate hook fires in the platform's order. The window
// drives the transitions in the app (focus and visibility, see
// attachWindow()); tests call them by hand.
class Application : public QObject {
    Q_OBJECT
  public:
    enum class State { Active, Inactive, Background };
    enum class StatusBarStyle { Default, LightContent };

    // Launch option holding the remote notification that started the app.
    static constexpr const char* kLaunchOptionsRemoteNotificationKey = "remoteNotification";

    static Application& shared();

    // The app names its delegate class once (the entry point makes it).
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;
    static void registerDelegateClass(DelegateFactory factory);
    static std::unique_ptr<ApplicationDelegate> makeDelegate();

    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* delegate() const { return delegate_; }

    // Will finish launching, did finish launching, then `showWindow` (where
    // the platform puts the window on screen), then become active. Answers
    // false (and stays not launched) when either launch phase answers false.
    bool launch(const QVariantMap& launchOptions = {},
                const std::function<void()>& showWindow = {});
    bool isLaunched() const { return launched_; }
    bool isTerminated() const { return terminated_; }

    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    State applicationState() const { return state_; }

    // Follows a top-level window: activation makes the app active, losing it
    // resigns; hiding or minimising sends it to the background; showing again
    // brings it back; quitting Qt terminates. Once the launched app's window
    // has painted for the first time, the delegate hears didPaintFirstFrame
    // from the main queue (after that paint is drawn), once per launch, and
    // while the app is not terminated; a window hidden by then waits for its
    // next paint.
    void attachWindow(QWidget* window);
    QWidget* window() const { return window_; }
    bool hasPaintedFirstFrame() const { return firstFramePainted_; }

    // Runs `task` once the attached window's first frame is on screen, just
    // before the delegate's didPaintFirstFrame, in the order asked; at once
    // when no window is attached or its first frame has been painted. Work
    // the first screen does not show goes here so it does not hold that
    // frame up. Waiting tasks are dropped by reset(). Bind a task that must
    // not outlive its owner (boundTo).
    void whenFirstFramePainted(std::function<void()> task);

    int applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(int number);

    void scheduleLocalNotification(const QVariantMap& notification);
    QList<QVariantMap> scheduledLocalNotifications() const { return localNotifications_; }
    void cancelAllLocalNotifications();

    // Registration: settings first (answered through the delegate), then the
    // remote token from the push service (a token or a failure, answered
    // through the delegate). The older single step registers both at once.
    void registerUserNotificationSettings(NotificationTypes types);
    NotificationTypes currentUserNotificationSettings() const { return settings_; }
    bool respondsToUserNotificationSettings() const { return true; }
    void registerForRemoteNotifications();
    void registerForRemoteNotificationTypes(NotificationTypes types);
    bool isRegisteredForRemoteNotifications() const { return !deviceToken_.isEmpty(); }

    // A remote notification reaches the app (the push service calls this).
    // The completion is called once, with what the delegate answered.
    void receiveRemoteNotification(const QVariantMap& userInfo,
                                   std::function<void(BackgroundFetchResult)> completion = {});

    // Opens a URL outside the app: web links in the desktop's browser, the
    // app's page of the system settings (kOpenSettingsUrl). Every URL asked
    // for is recorded (openedUrls()); under the offscreen platform (tests,
    // screenshots) nothing is handed to the desktop. False for a URL no
    // handler takes (canOpenUrl) or when the desktop refuses it.
    static constexpr const char* kOpenSettingsUrl = "app-settings:";
    bool canOpenUrl(const QUrl& url) const;
    bool openUrl(const QUrl& url);
    QList<QUrl> openedUrls() const { return openedUrls_; }

    // The status bar hidden for the whole app, whatever the screens prefer.
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }

    // Back to a fresh, not launched object without delegate or window (tests).
    void reset();

  Q_SIGNALS:
    void stateChanged(platform::Application::State state);
    void badgeNumberChanged(int number);
    void urlOpened(const QUrl& url);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Application() = default;
    void setState(State state);
    void noteFirstPaint();

    ApplicationDelegate* delegate_ = nullptr;
    QPointer<QWidget> window_;
    QMetaObject::Connection quitConnection_;
    bool launched_ = false;
    bool terminated_ = false;
    bool firstPaintSeen_ = false;     // a paint was seen, the notice is on its way
    bool firstFramePainted_ = false;  // the notice has gone to the delegate
    std::vector<std::function<void()>> afterFirstFrame_;
    State state_ = State::Inactive;
    int badgeNumber_ = 0;
    QList<QVariantMap> localNotifications_;
    NotificationTypes settings_;
    QByteArray deviceToken_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    QList<QUrl> openedUrls_;
    quint64 generation_ = 0;  // drops answers that arrive after reset()
};

}  // namespace platform
