#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Core/NotificationTypes.h"
#include "Platform/Core/PlatformError.h"

namespace platform {

// The phone's push service as the application object sees it: it hands out
// the device token that the app's server sends notifications to.
class PushService {
  public:
    // Exactly one of the two is set.
    using RegistrationHandler =
        std::function<void(const QByteArray& token, const std::optional<PlatformError>& error)>;

    virtual ~PushService() = default;
    // Answers on the main queue.
    virtual void registerDevice(NotificationTypes types, RegistrationHandler handler) = 0;

    // The service in use; a LocalPushService until one is installed.
    static PushService& current();
    static void install(std::unique_ptr<PushService> service);
};

// The desktop stand-in: a 32-byte token made once per installation (kept in
// the data folder), an optional refusal, and delivery of notifications to the
// application object as the service would.
class LocalPushService : public PushService {
  public:
    void registerDevice(NotificationTypes types, RegistrationHandler handler) override;

    // From now on registrations fail with this error (none: they succeed).
    void setRefusal(std::optional<PlatformError> error) { refusal_ = std::move(error); }
    QByteArray deviceToken() const;

    // The notification arrives while the app runs in whatever state it is.
    static void deliver(const QVariantMap& userInfo,
                        std::function<void(BackgroundFetchResult)> completion = {});
    // The user taps the notification: an app that is not active (in the
    // background it first comes to the foreground) receives it while
    // inactive, then becomes active; an active app just receives it.
    static void open(const QVariantMap& userInfo,
                     std::function<void(BackgroundFetchResult)> completion = {});

  private:
    std::optional<PlatformError> refusal_;
};

// A token's standard text form: hexadecimal digits in angle brackets,
// grouped by four bytes and separated by spaces ("<0a1b2c3d 4e5f...>").
QString tokenDescription(const QByteArray& token);

}  // namespace platform
