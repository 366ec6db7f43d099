#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <functional>

#include "Platform/Core/NotificationTypes.h"
#include "Platform/Core/PlatformError.h"

namespace platform {

class Application;

// What a remote-notification handler tells the platform when it is done.
enum class BackgroundFetchResult { NewData, NoData, Failed };

// The application's delegate: receives the launch phases, the life-cycle
// events and the answers of notification registration. Every call comes on
// the main thread. The defaults do nothing and answer true.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;

    virtual bool willFinishLaunching(Application&, const QVariantMap& /*launchOptions*/) {
        return true;
    }
    virtual bool didFinishLaunching(Application&, const QVariantMap& /*launchOptions*/) {
        return true;
    }
    // The window's first frame is on screen (see Application::attachWindow):
    // the place for launch work the first screen does not wait for.
    virtual void didPaintFirstFrame(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void willTerminate(Application&) {}

    virtual void didRegisterUserNotificationSettings(Application&, NotificationTypes /*types*/) {}
    virtual void didRegisterForRemoteNotifications(Application&,
                                                   const QByteArray& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const PlatformError&) {}
    // A remote notification; `completion` must be called once on every path.
    virtual void didReceiveRemoteNotification(
        Application&, const QVariantMap& /*userInfo*/,
        std::function<void(BackgroundFetchResult)> completion) {
        completion(BackgroundFetchResult::NoData);
    }

    virtual bool shouldSaveApplicationState(Application&) { return true; }
    virtual bool shouldRestoreApplicationState(Application&) { return true; }
};

}  // namespace platform
