/*
 * Starts the push SDK with this object as its delegate, forwards the device token to it, and turns
 * each client id the SDK reports into an upload through PushManager. Every other callback only
 * logs. Sent-message lines also reach the optional sentMessageLog_ sink.
 */
#include "App/PushSdkManager.h"

#include "App/PushManager.h"
#include "Core/Log.h"

using platform::PushSdk;

namespace {

QString masked(const char* key, const QString& value) {
    return Log::maskedPairs({{QLatin1String(key), value}});
}

}  // namespace

PushSdkManager& PushSdkManager::sharedInstance() {
    static PushSdkManager* instance = new PushSdkManager();  // made once, lives for the process
    return *instance;
}

void PushSdkManager::startSdk() {
    PushSdk& sdk = PushSdk::shared();
    // Any state but Stopped returns here, so a second start does not call start() again.
    if (sdk.state() != PushSdk::Stopped) {
        qCDebug(lcApp) << "push sdk: already running";
        return;
    }
    sdk.start(PushSdk::configuredAppId(), PushSdk::configuredAppKey(),
              PushSdk::configuredAppSecret(), this);
}

void PushSdkManager::stopSdk() {
    PushSdk::shared().stop();
}

void PushSdkManager::registerDeviceToken(const QString& token) {
    // Only the SDK is given the token; PushManager's token is not touched here.
    PushSdk::shared().registerDeviceToken(token);
}

void PushSdkManager::bind() {
    // Nothing is uploaded before the SDK reports a client id.
    if (!clientId_) {
        return;
    }
    PushManager::share().setClientId(clientId_);
    PushManager::share().updateClientId();
}

void PushSdkManager::pushSdkDidRegisterClient(const QString& clientId) {
    qCInfo(lcApp).noquote() << "push sdk: registered" << masked("client_id", clientId);
    // Stored before bind(), which returns early without it; each report uploads again.
    clientId_ = clientId;
    bind();
}

void PushSdkManager::pushSdkDidOccurError(const platform::PlatformError& error) {
    qCWarning(lcApp).noquote() << "push sdk: error:" << error.description;
}

void PushSdkManager::pushSdkDidReceivePayload(const QString& payloadId, const QString& taskId,
                                              const QString& messageId, bool offline,
                                              const QString& /*appId*/) {
    // The payload bytes are read as UTF-8 for the log.
    const QString text = QString::fromUtf8(PushSdk::shared().retrievePayload(payloadId));
    QString line = QStringLiteral("payload: %1, taskId=%2, messageId:%3 %4")
                       .arg(payloadId, taskId, messageId, text);
    if (offline) {
        // A marker is added for payloads the SDK delivers as offline.
        line += QStringLiteral("<离线消息>");
    }
    qCInfo(lcApp).noquote() << "push sdk:" << line;
}

void PushSdkManager::pushSdkDidSendMessage(const QString& messageId, int result) {
    const QString line =
        QStringLiteral("Received sendmessage:%1 result:%2").arg(messageId, QString::number(result));
    qCInfo(lcApp).noquote() << "push sdk:" << line;
    // The sink is optional; without it the line only reaches the log.
    if (sentMessageLog_) {
        sentMessageLog_(line);
    }
}

void PushSdkManager::pushSdkDidNotifySdkState(int state) {
    qCDebug(lcApp) << "push sdk: state" << state;
}

void PushSdkManager::pushSdkDidSetPushMode(bool on,
                                           const std::optional<platform::PlatformError>& error) {
    if (error) {
        qCWarning(lcApp).noquote() << "push sdk: push mode:" << error->description;
        // An error is logged and the method returns without logging the on or off state.
        return;
    }
    qCInfo(lcApp).noquote() << "push sdk: push mode"
                            << (on ? QStringLiteral("开启") : QStringLiteral("关闭"));
}
