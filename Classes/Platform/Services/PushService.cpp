/*
 * Keeps one replaceable push service for the process, by default the local one. The local
 * service's device token is random and kept as hex in the data folder. Its deliveries go straight
 * to the application object, and registration answers through the main queue.
 */
#include "Platform/Services/PushService.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"

namespace platform {

namespace {

std::unique_ptr<PushService>& installed() {
    static std::unique_ptr<PushService> service = std::make_unique<LocalPushService>();
    return service;
}

QString tokenFile() {
    return AppConfig::instance().dataPath() + QStringLiteral("/push-device-token");
}

}  // namespace

PushService& PushService::current() {
    return *installed();
}

void PushService::install(std::unique_ptr<PushService> service) {
    // Installing null puts a fresh local service back, so current() always has one to return.
    installed() = service ? std::move(service) : std::make_unique<LocalPushService>();
}

QByteArray LocalPushService::deviceToken() const {
    QFile file(tokenFile());
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray token = QByteArray::fromHex(file.readAll().trimmed());
        // A token of any other length, as from a damaged file, is replaced; 64 hex characters give
        // the 32 bytes needed.
        if (token.size() == 32) {
            return token;
        }
    }
    QByteArray token(32, '\0');
    QRandomGenerator::system()->generate(token.begin(), token.end());
    QSaveFile out(tokenFile());
    // A failure to keep it is only logged; the token serves this call, but the next call makes a
    // new one.
    if (!out.open(QIODevice::WriteOnly) || out.write(token.toHex()) < 0 || !out.commit()) {
        qCWarning(lcPlatform) << "push service: could not keep the device token";
    }
    return token;
}

void LocalPushService::registerDevice(NotificationTypes types, RegistrationHandler handler) {
    std::optional<PlatformError> error = refusal_;
    if (!error && types == NotificationTypes(NotificationType::None)) {
        error = PlatformError::make(PlatformError::Kind::InvalidArgument,
                                    QStringLiteral("no notification types requested"));
    }
    // A refusal or an empty type set skips the token, so a failed registration creates no file;
    // the handler is always posted, never called before this returns.
    const QByteArray token = error ? QByteArray() : deviceToken();
    MainQueue::instance().post(
        [handler = std::move(handler), token, error] { handler(token, error); });
}

void LocalPushService::deliver(const QVariantMap& userInfo,
                               std::function<void(BackgroundFetchResult)> completion) {
    Application::shared().receiveRemoteNotification(userInfo, std::move(completion));
}

void LocalPushService::open(const QVariantMap& userInfo,
                            std::function<void(BackgroundFetchResult)> completion) {
    Application& app = Application::shared();
    if (app.applicationState() == Application::State::Active) {
        app.receiveRemoteNotification(userInfo, std::move(completion));
        return;
    }
    // From the background the app comes to the foreground, gets the notification, and only then
    // becomes active; an active app just gets it.
    if (app.applicationState() == Application::State::Background) {
        app.enterForeground();
    }
    app.receiveRemoteNotification(userInfo, std::move(completion));
    app.becomeActive();
}

QString tokenDescription(const QByteArray& token) {
    QString text = QStringLiteral("<");
    const QByteArray hex = token.toHex();
    // The hex is split into groups of eight digits: bytes 01 02 03 04 05 give "<01020304 05>", and
    // an empty token gives "<>".
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        if (i > 0) {
            text += QLatin1Char(' ');
        }
        text += QString::fromLatin1(hex.mid(i, 8));
    }
    return text + QLatin1Char('>');
}

}  // namespace platform
