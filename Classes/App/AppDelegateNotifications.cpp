// The application delegate's side of notifications: registration, the
// device token and the routing of a tapped remote notification.
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/PushManager.h"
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
    return platform::NotificationTypes(NotificationType::Badge) | NotificationType::Sound |
           NotificationType::Alert;
}

bool isUid(const QString& uid) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    return digits.match(uid).hasMatch();
}

bool isWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The address a love-show notification opens, or none when it is not a web
// address. Type 8 may give a path of the API's own site.
std::optional<QString> pageAddress(int type, const QString& url) {
    if (type == 8 && url.startsWith(QLatin1Char('/')) && !url.startsWith(QLatin1String("//"))) {
        return AppConfig::instance().apiBaseUrl() + url;
    }
    if (isWebAddress(url)) {
        return url;
    }
    return std::nullopt;
}

}  // namespace

double AppDelegate::leadingVersionNumber(const QString& version) {
    static const QRegularExpression leading(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)"));
    const QRegularExpressionMatch match = leading.match(version);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

void AppDelegate::registerUserNotification() {
    Application& application = Application::shared();
    const double version = leadingVersionNumber(platform::DeviceInfo::systemVersion());
    if (version >= 8.0) {
        application.registerUserNotificationSettings(allTypes());
    } else {
        application.registerForRemoteNotificationTypes(allTypes());
    }
}

void AppDelegate::didRegisterUserNotificationSettings(Application& application,
                                                      platform::NotificationTypes) {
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
    PushManager::share().setDeviceToken(token);
    PushSdkManager::sharedInstance().registerDeviceToken(token);
    qCInfo(lcApp) << "app: device token received," << token.size() << "digits";
}

void AppDelegate::didFailToRegisterForRemoteNotifications(Application&,
                                                          const platform::PlatformError& error) {
    PushSdkManager::sharedInstance().registerDeviceToken(QString());
    qCWarning(lcApp) << "app: no remote notifications:" << error.description;
}

void AppDelegate::receiveNotificationByLaunchingOptions(const QVariantMap& options) {
    const QVariantMap notification =
        options.value(QLatin1String(Application::kLaunchOptionsRemoteNotificationKey)).toMap();
    if (!notification.isEmpty()) {
        qCInfo(lcApp) << "app: launched from a remote notification of"
                      << notification.value(QStringLiteral("payload")).toString().size()
                      << "characters";
    }
}

void AppDelegate::didReceiveRemoteNotification(
    Application& application, const QVariantMap& userInfo,
    std::function<void(platform::BackgroundFetchResult)> completion) {
    application.cancelAllLocalNotifications();
    application.setApplicationIconBadgeNumber(0);
    const QJsonDocument payload =
        QJsonDocument::fromJson(userInfo.value(QStringLiteral("payload")).toString().toUtf8());
    if (application.applicationState() != Application::State::Active && payload.isObject()) {
        sendPushNotfication();
        routeRemoteNotification(payload.object().toVariantMap());
    }
    if (completion) {
        completion(platform::BackgroundFetchResult::NewData);
    }
}

void AppDelegate::routeRemoteNotification(const QVariantMap& payload) {
    const int type = payload.value(QStringLiteral("type")).toInt();
    const QString uid = payload.value(QStringLiteral("uid")).toString();
    const QString avatar = payload.value(QStringLiteral("avatar")).toString();
    const QString nickname = payload.value(QStringLiteral("nickname")).toString();
    MainTabBarController* frame = mainTabBarController_.get();
    AppManager& router = AppManager::share();
    if ((type == 3 || type == 4 || type == 5) && !isUid(uid)) {
        qCWarning(lcApp) << "app: remote notification of type" << type << "without a uid dropped";
        return;
    }
    switch (type) {
        case 5: {
            if (frame) {
                frame->setSelectedIndex(2);
            }
            ModeMessageUser partner;
            partner.uid = uid;
            partner.avatar = avatar;
            partner.nickname = nickname;
            router.transferMessageUser(getCurrentNavigationController(2), partner);
            break;
        }
        case 3:
        case 4: {
            if (frame) {
                frame->setSelectedIndex(1);
            }
            ModeSearchItem item;
            item.uid = uid;
            item.small_avatar = avatar;
            item.nickname = nickname;
            UsersManager::share().setSearchItem(item);
            router.transferUserDetails(getCurrentNavigationController(1));
            break;
        }
        case 7:
        case 8: {
            const std::optional<QString> address =
                pageAddress(type, payload.value(QStringLiteral("url")).toString());
            if (!address) {
                qCWarning(lcApp) << "app: remote notification of type" << type
                                 << "with no web address dropped";
                return;
            }
            if (frame) {
                router.transferWWW(frame->selectedViewController(), *address);
            }
            break;
        }
        default:
            break;
    }
}
