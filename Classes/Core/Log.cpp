/*
 * Defines the app's five logging categories and the helpers that write parameter and header sets
 * with secret values hidden. maskedParameters turns a map into pairs and hands them to
 * maskedPairs, which checks each key with isSensitiveKey and passes every other value through
 * withoutSalt. That way the salt from AppConfig is hidden even under a harmless key.
 * applyDebugSetting reads AppConfig to switch debug output.
 */
#include "Core/Log.h"

#include <QSet>

#include "Core/AppConfig.h"

Q_LOGGING_CATEGORY(lcNet, "velamor.net")
Q_LOGGING_CATEGORY(lcStore, "velamor.store")
Q_LOGGING_CATEGORY(lcApp, "velamor.app")
Q_LOGGING_CATEGORY(lcUi, "velamor.ui")
Q_LOGGING_CATEGORY(lcPlatform, "velamor.platform")

namespace Log {

// Keys are trimmed and lower-cased first, so " Mobile " matches "mobile". The set needs an exact
// match, so "zipcode" is not caught by it even though "code" is masked.
bool isSensitiveKey(const QString& key) {
    static const QSet<QString> exact = {
        QStringLiteral("sid"),
        QStringLiteral("x-sid"),
        QStringLiteral("name"),
        QStringLiteral("x-name"),
        QStringLiteral("real_name"),
        QStringLiteral("realname"),
        QStringLiteral("mobile"),
        QStringLiteral("phone"),
        QStringLiteral("idcard"),
        QStringLiteral("id_card"),
        QStringLiteral("code"),
        QStringLiteral("verify_code"),
        QStringLiteral("verifycode"),
        QStringLiteral("salt"),
        QStringLiteral("client_no"),
        QStringLiteral("x-uuid"),
        QStringLiteral("client_id"),
        QStringLiteral("oid"),
        QStringLiteral("nickname"),
        QStringLiteral("nick_name"),
        QStringLiteral("idfa"),
        QStringLiteral("ifa"),
        QStringLiteral("advertising_id"),
        QStringLiteral("uuid"),
        QStringLiteral("latitude"),
        QStringLiteral("longitude"),
        QStringLiteral("lat"),
        QStringLiteral("lng"),
        QStringLiteral("lon"),
    };
    const QString lower = key.trimmed().toLower();
    if (exact.contains(lower)) {
        return true;
    }
    // Fragments match anywhere in the key, so "access_token" and "user_password" are masked
    // through "token" and "password".
    static const char* const fragments[] = {"password", "passwd", "token", "secret"};
    for (const char* fragment : fragments) {
        if (lower.contains(QLatin1String(fragment))) {
            return true;
        }
    }
    return false;
}

QString maskedPairs(const QList<QPair<QString, QString>>& pairs) {
    QStringList parts;
    parts.reserve(pairs.size());
    for (const auto& [key, value] : pairs) {
        // A sensitive value is replaced whole by kMask, and any other value still has the salt cut
        // out of it.
        parts << key + QLatin1Char('=') +
                     (isSensitiveKey(key) ? QString::fromLatin1(kMask) : withoutSalt(value));
    }
    return parts.join(QLatin1Char('&'));
}

QString maskedParameters(const QVariantMap& parameters) {
    QList<QPair<QString, QString>> pairs;
    // QVariantMap iterates sorted by key, so the pairs and the joined text come in key order, not
    // insertion order.
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        pairs.append({it.key(), it.value().toString()});
    }
    return maskedPairs(pairs);
}

void applyDebugSetting() {
    const QString setting =
        AppConfig::instance().value(QStringLiteral("log/debug")).trimmed().toLower();
    // Only "1" or "true" after trimming and lower-casing, such as " TRUE ", turns debug on; empty
    // or any other text turns it off.
    const bool on = setting == QLatin1String("1") || setting == QLatin1String("true");
    QLoggingCategory::setFilterRules(on ? QStringLiteral("velamor.*.debug=true")
                                        : QStringLiteral("velamor.*.debug=false"));
}

QString withoutSalt(const QString& text) {
    const QString salt = AppConfig::instance().signatureSalt();
    if (salt.isEmpty()) {
        return text;
    }
    QString copy = text;
    copy.replace(salt, QString::fromLatin1(kMask));
    return copy;
}

}  // namespace Log
