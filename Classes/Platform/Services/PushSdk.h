#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

#include "Platform/Core/PlatformError.h"

namespace platform {

// Callbacks of the push-notification service SDK; all come on the main queue.
class PushSdkDelegate {
  public:
    virtual ~PushSdkDelegate() = default;
    virtual void pushSdkDidRegisterClient(const QString& /*clientId*/) {}
    virtual void pushSdkDidOccurError(const PlatformError&) {}
    virtual void pushSdkDidReceivePayload(const QString& /*payloadId*/, const QString& /*taskId*/,
                                          const QString& /*messageId*/, bool /*offline*/,
                                          const QString& /*appId*/) {}
    virtual void pushSdkDidSendMessage(const QString& /*messageId*/, int /*result*/) {}
    virtual void pushSdkDidNotifySdkState(int /*state*/) {}
    virtual void pushSdkDidSetPushMode(bool /*on*/, const std::optional<PlatformError>&) {}
};

// Stand-in of the push-notification service SDK. Started with an application
// id, key and secret (the settings "push/app_id", "push/app_key" and
// "push/app_secret"; empty unless configured) and a delegate; it registers
// the device and reports a client id, takes the device token, hands out the
// bytes of payloads it received, and is stopped in the background.
//
// The client id is stable for one installation and application id.
class PushSdk {
  public:
    enum State { Starting = 0, Started = 1, Stopped = 2 };

    static PushSdk& shared();

    static QString configuredAppId();
    static QString configuredAppKey();
    static QString configuredAppSecret();

    // Registration ends in pushSdkDidRegisterClient, or pushSdkDidOccurError
    // when a credential is empty. Starting a running SDK starts it again.
    void start(const QString& appId, const QString& appKey, const QString& appSecret,
               PushSdkDelegate* delegate);
    void stop();
    State state() const { return state_; }
    QString clientId() const { return clientId_; }

    void registerDeviceToken(const QString& token) { deviceToken_ = token; }
    QString deviceToken() const { return deviceToken_; }

    void setPushModeOff(bool off);
    // The bytes of a received payload, once; empty for an unknown id.
    QByteArray retrievePayload(const QString& payloadId);
    // Sends a message upstream; answers pushSdkDidSendMessage with 0.
    QString sendMessage(const QByteArray& body);

    // What the service pushes to a running SDK (tests and the tools).
    void receivePayload(const QByteArray& body, bool offline = false);

    // Back to stopped, no delegate, no token (tests).
    void reset();

  private:
    PushSdk() = default;
    void setState(State state);

    PushSdkDelegate* delegate_ = nullptr;
    State state_ = Stopped;
    QString appId_;
    QString clientId_;
    QString deviceToken_;
    QHash<QString, QByteArray> payloads_;
    quint64 generation_ = 0;
    int nextId_ = 1;
};

}  // namespace platform
