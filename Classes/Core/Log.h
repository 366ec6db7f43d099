#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QString>
#include <QVariantMap>

// Logging goes through Qt's categories. Values that must never reach a log
// (passwords, session ids, the salt, tokens, ID-card numbers, verification
// codes, names, nicknames, mobile numbers, device and advertising
// identifiers and location fixes) are masked by the helpers below wherever a
// parameter dictionary or a header set is written out.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

namespace Log {

inline constexpr auto kMask = "***";

// True for keys whose values are secret or personal (case-insensitive).
bool isSensitiveKey(const QString& key);

// "key=value&key=***", in the given order.
QString maskedPairs(const QList<QPair<QString, QString>>& pairs);
QString maskedParameters(const QVariantMap& parameters);

// Replaces every occurrence of the salt in a text (signed texts carry it).
QString withoutSalt(const QString& text);

// The app's debug lines stay off unless the setting "log/debug" is on ("1"
// or "true"); warnings and information are always written. The app calls
// this once at start-up; QT_LOGGING_RULES still overrides it.
void applyDebugSetting();

}  // namespace Log
