#pragma once

#include <QString>

#include <optional>

// What the server needs to reach this device through remote notifications:
// the push SDK's client id and the platform's device token, held in memory
// for the whole process (one instance, made on first use) and uploaded
// together. Nothing is stored on the device. Main thread only.
//
// The two values identify the device: they reach the log only masked.
class PushManager {
  public:
    static PushManager& share();

    std::optional<QString> clientId() const { return clientId_; }
    void setClientId(std::optional<QString> clientId) { clientId_ = std::move(clientId); }
    // The token as hexadecimal text; none while the platform has given none.
    std::optional<QString> deviceToken() const { return deviceToken_; }
    void setDeviceToken(std::optional<QString> token) { deviceToken_ = std::move(token); }

    // Sends "client_no" and "device_token" to the server, each only when it
    // is known. The answer's reason is logged; a failure is not retried (the
    // next sign-in or client-id report uploads again).
    void updateClientId();

    PushManager(const PushManager&) = delete;
    PushManager& operator=(const PushManager&) = delete;

  private:
    PushManager() = default;

    std::optional<QString> clientId_;
    std::optional<QString> deviceToken_;
};
