#include "Platform/Core/UserDefaults.h"

#include <QDir>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace platform {

namespace {

// QSettings reads '/' as a group separator and writes '\' oddly; keep the key
// as one flat name.
QString flatKey(const QString& key) {
    QString flat = key;
    flat.replace(QLatin1Char('%'), QStringLiteral("%25"));
    flat.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    flat.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return flat;
}

}  // namespace

UserDefaults::UserDefaults(const QString& filePath) : path_(filePath) {
    reload();
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::standardFilePath() {
    return QDir(AppConfig::instance().dataPath()).filePath(QStringLiteral("UserDefaults.ini"));
}

UserDefaults& UserDefaults::standard() {
    // One object for the whole process, so references to it stay valid; it
    // moves along when the data folder changes (each test has its own).
    static UserDefaults defaults(standardFilePath());
    const QString path = standardFilePath();
    if (defaults.path_ != path) {
        defaults.path_ = path;
        defaults.reload();
    }
    return defaults;
}

void UserDefaults::reload() {
    settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
}

bool UserDefaults::contains(const QString& key) const {
    return settings_->contains(flatKey(key));
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return settings_->value(flatKey(key));
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.isValid() ? value.toString() : QString();
}

QStringList UserDefaults::stringArrayForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    if (!value.isValid()) {
        return {};
    }
    // The ini file gives a one-entry list back as a plain text.
    if (value.typeId() == QMetaType::QString) {
        return {value.toString()};
    }
    return value.toStringList();
}

bool UserDefaults::boolForKey(const QString& key) const {
    return objectForKey(key).toBool();
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    return objectForKey(key).toLongLong();
}

double UserDefaults::doubleForKey(const QString& key) const {
    return objectForKey(key).toDouble();
}

bool UserDefaults::setObject(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        return removeObjectForKey(key);
    }
    settings_->setValue(flatKey(key), value);
    return write();
}

bool UserDefaults::removeObjectForKey(const QString& key) {
    settings_->remove(flatKey(key));
    return write();
}

bool UserDefaults::write() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        qCWarning(lcPlatform) << "user defaults could not be written to" << path_;
        return false;
    }
    return true;
}

}  // namespace platform
