// The application delegate's side of notifications: registration, the
// device token and the routing of a tapped remote notification.
#include <QJsonDocument>
#include <QJsonObject>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/PushManager.h"
#include "App/PushPayload.h"
#include "App/PushSdkManager.h"
#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Models/ModeMessageUser.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Session/UsersManager.h"

using platform::Application;
using platform::NotificationType;

namespace {

// Badge, sound and alert.
platform::NotificationTypes allTypes() {
    // The three types that both registration paths ask for.
    return platform::NotificationTypes(NotificationType::Badge) | NotificationType::Sound |
           NotificationType::Alert;
}

}  // namespace

double AppDelegate::leadingVersionNumber(const QString& version) {
    // Read by hand: this runs at every launch, and no other start-up code
    // needs the regular-expression engine.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Space, tab, line feed, vertical tab, form feed, carriage return.
    const auto isSpace = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    // Parses leading whitespace, then digits, then at most one '.' followed by at least one digit.
    // Worked: "  7.1.2" skips two spaces, reads "7", takes ".1", stops at the second '.', and
    // returns 7.1.
    qsizetype at = 0;
    while (at < version.size() && isSpace(version.at(at))) {
        ++at;
    }
    const qsizetype start = at;
    while (at < version.size() && isDigit(version.at(at))) {
        ++at;
    }
    // No leading digit (e.g. "beta" or ".5") gives 0, which is below every threshold used here.
    if (at == start) {
        return 0;
    }
    // A dot with no digit after it is left out, so "8." reads as 8.
    if (at + 1 < version.size() && version.at(at) == u'.' && isDigit(version.at(at + 1))) {
        at += 2;
        while (at < version.size() && isDigit(version.at(at))) {
            ++at;
        }
    }
    // Compared as a number, so "10.0" reads 10 and passes the >= 8.0 test that a text comparison
    // would fail.
    return version.mid(start, at - start).toDouble();
}

void AppDelegate::registerUserNotification() {
    Application& application = Application::shared();
    const double version = leadingVersionNumber(platform::DeviceInfo::systemVersion());
    // At 8.0 or later the remote token is asked for only when the settings answer arrives in
    // didRegisterUserNotificationSettings.
    if (version >= 8.0) {
        application.registerUserNotificationSettings(allTypes());
    } else {
        application.registerForRemoteNotificationTypes(allTypes());
    }
}

void AppDelegate::registerRemoteNotification() {
    Application& application = Application::shared();
    const double version = leadingVersionNumber(platform::DeviceInfo::systemVersion());
    if (version >= 8.0) {
        // Here the token request comes before the settings, and the settings answer asks for the
        // token again.
        application.registerForRemoteNotifications();
        application.registerUserNotificationSettings(allTypes());
    } else {
        application.registerForRemoteNotificationTypes(allTypes());
    }
}

void AppDelegate::didRegisterUserNotificationSettings(Application& application,
                                                      platform::NotificationTypes) {
    // Asks for the remote token whatever types the member allowed.
    application.registerForRemoteNotifications();
}

QString AppDelegate::deviceTokenText(const QByteArray& token) {
    // The standard text of a token: "<0a1b2c3d 4e5f…>"; what is sent is its
    // hexadecimal digits.
    QString text = QStringLiteral("<%1>").arg(QString::fromLatin1(token.toHex(' ')));
    text.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    return text;
}

void AppDelegate::didRegisterForRemoteNotifications(Application&, const QByteArray& deviceToken) {
    const QString token = deviceTokenText(deviceToken);
    // The same text goes to the push manager and to the SDK; only its length is logged.
    PushManager::share().setDeviceToken(token);
    PushSdkManager::sharedInstance().registerDeviceToken(token);
    qCInfo(lcApp) << "app: device token received," << token.size() << "digits";
}

void AppDelegate::didFailToRegisterForRemoteNotifications(Application&,
                                                          const platform::PlatformError& error) {
    // On failure the SDK is given an empty token.
    PushSdkManager::sharedInstance().registerDeviceToken(QString());
    qCWarning(lcApp) << "app: no remote notifications:" << error.description;
}

void AppDelegate::receiveNotificationByLaunchingOptions(const QVariantMap& options) {
    const QVariantMap notification =
        options.value(QLatin1String(Application::kLaunchOptionsRemoteNotificationKey)).toMap();
    // Only the payload's length is logged, never its content.
    if (!notification.isEmpty()) {
        qCInfo(lcApp) << "app: launched from a remote notification of"
                      << notification.value(QStringLiteral("payload")).toString().size()
                      << "characters";
    }
}

void AppDelegate::didReceiveRemoteNotification(
    Application& application, const QVariantMap& userInfo,
    std::function<void(platform::BackgroundFetchResult)> completion) {
    // Cleared for every remote notification, whether or not it is routed.
    application.cancelAllLocalNotifications();
    application.setApplicationIconBadgeNumber(0);
    const QJsonDocument payload =
        QJsonDocument::fromJson(userInfo.value(QStringLiteral("payload")).toString().toUtf8());
    // Routes only when the app is not active and the "payload" string parses as a JSON object.
    // Invalid or non-object JSON is dropped without a log here.
    if (application.applicationState() != Application::State::Active && payload.isObject()) {
        sendPushNotfication();
        routeRemoteNotification(payload.object().toVariantMap());
    }
    if (completion) {
        // Always reports NewData, routed or not.
        completion(platform::BackgroundFetchResult::NewData);
    }
}

void AppDelegate::routeRemoteNotification(const QVariantMap& payload) {
    const PushPayload push = PushPayload::read(payload, AppConfig::instance().apiBaseUrl());
    MainTabBarController* frame = mainTabBarController_.get();
    AppManager& router = AppManager::share();
    switch (push.kind) {
        case PushPayload::Kind::Conversation: {
            if (frame) {
                // The tab is selected before the conversation opens on the set-up copy of tab 2;
                // with no frame, that navigation target is null as well.
                frame->setSelectedIndex(2);
            }
            ModeMessageUser partner;
            partner.uid = push.uid;
            partner.avatar = push.avatar;
            partner.nickname = push.nickname;
            router.transferMessageUser(getCurrentNavigationController(2), partner);
            break;
        }
        case PushPayload::Kind::Profile: {
            if (frame) {
                frame->setSelectedIndex(1);
            }
            ModeSearchItem item;
            item.uid = push.uid;
            item.small_avatar = push.avatar;
            item.nickname = push.nickname;
            // The search item is stored before the transfer is called, since the transfer is given
            // no item of its own.
            UsersManager::share().setSearchItem(item);
            router.transferUserDetails(getCurrentNavigationController(1));
            break;
        }
        case PushPayload::Kind::WebPage:
            if (frame) {
                // Opened from the selected screen; without a frame the address is ignored.
                router.transferWWW(frame->selectedViewController(), push.address);
            }
            break;
        case PushPayload::Kind::None:
            // An empty problem means there was nothing to route, and nothing is logged.
            if (!push.problem.isEmpty()) {
                qCWarning(lcApp) << "app: remote notification of type" << push.type << push.problem
                                 << "dropped";
            }
            break;
    }
}
