#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "Platform/Services/PushSdk.h"

// The app's side of the push-notification service SDK: one instance for the
// process, made on first use. It starts the SDK with the configured
// application id, key and secret and is the SDK's delegate; it hands the
// device token over, and every client id the SDK reports goes to PushManager
// and is uploaded with the device token. Starting while the SDK already runs
// (the app starts it when launching finishes and again when it becomes
// active) neither registers nor uploads again. Payloads and SDK states are
// only logged; remote notifications reach the member through the platform.
//
// Every callback comes on the main thread. Client ids and tokens reach the
// log only masked.
class PushSdkManager : public platform::PushSdkDelegate {
  public:
    static PushSdkManager& sharedInstance();

    void startSdk();
    void stopSdk();
    // The empty text when the platform refused remote notifications.
    void registerDeviceToken(const QString& token);
    // When a client id is known: hands it to PushManager and uploads.
    void bind();

    std::optional<QString> clientId() const { return clientId_; }
    void setClientId(std::optional<QString> clientId) { clientId_ = std::move(clientId); }

    // Where the "Received sendmessage:…" lines go besides the log: the
    // featured-cards screen's debug view, wired at start-up.
    void setSentMessageLog(std::function<void(const QString&)> log) {
        sentMessageLog_ = std::move(log);
    }

    // --- SDK callbacks ---
    void pushSdkDidRegisterClient(const QString& clientId) override;
    void pushSdkDidOccurError(const platform::PlatformError& error) override;
    void pushSdkDidReceivePayload(const QString& payloadId, const QString& taskId,
                                  const QString& messageId, bool offline,
                                  const QString& appId) override;
    void pushSdkDidSendMessage(const QString& messageId, int result) override;
    void pushSdkDidNotifySdkState(int state) override;
    void pushSdkDidSetPushMode(bool on,
                               const std::optional<platform::PlatformError>& error) override;

    PushSdkManager(const PushSdkManager&) = delete;
    PushSdkManager& operator=(const PushSdkManager&) = delete;

  private:
    PushSdkManager() = default;

    std::optional<QString> clientId_;
    std::function<void(const QString&)> sentMessageLog_;
};
