/*
 * Answers device questions from AppConfig settings and falls back to the defaults of a 4-inch
 * phone when a key is unset or empty. Screen size and scale are parsed back from the same text
 * that setScreenSize writes, and values that cannot be parsed give the defaults. The vendor
 * identifier is the only value kept in its own file: it is generated on first need and read back
 * on later calls.
 */
#include "Platform/Core/DeviceInfo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace platform {

namespace {

QString setting(const char* key, const QString& fallback) {
    const QString value = AppConfig::instance().value(QString::fromLatin1(key));
    // An empty stored value counts as unset, so no key can be set to empty to hide its default.
    return value.isEmpty() ? fallback : value;
}

QString vendorIdFile() {
    return QDir(AppConfig::instance().dataPath()).filePath(QStringLiteral("vendor-identifier"));
}

QString readVendorId(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromLatin1(file.readAll()).trimmed();
    // Text that does not parse as a UUID counts as no identifier, so a damaged file leads to a
    // fresh one.
    return QUuid::fromString(text).isNull() ? QString() : text;
}

}  // namespace

QSize DeviceInfo::screenSize() {
    const QString text = setting(kScreenSizeKey, QStringLiteral("320x568"));
    // "375x667" gives 375 by 667. Text without exactly one "x", with non-numbers or with a side of
    // zero or less falls back to 320x568.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        bool okW = false;
        bool okH = false;
        const int w = parts[0].toInt(&okW);
        const int h = parts[1].toInt(&okH);
        if (okW && okH && w > 0 && h > 0) {
            return {w, h};
        }
    }
    return {320, 568};
}

double DeviceInfo::screenScale() {
    bool ok = false;
    const double scale = setting(kScreenScaleKey, QStringLiteral("2")).toDouble(&ok);
    // Text that is not a number, or a scale of zero or less, falls back to 2.0.
    return ok && scale > 0 ? scale : 2.0;
}

void DeviceInfo::setScreenSize(const QSize& points, double scale) {
    auto& config = AppConfig::instance();
    config.setValue(QString::fromLatin1(kScreenSizeKey),
                    QStringLiteral("%1x%2").arg(points.width()).arg(points.height()));
    config.setValue(QString::fromLatin1(kScreenScaleKey), QString::number(scale));
}

QString DeviceInfo::systemVersion() {
    return setting(kSystemVersionKey, QStringLiteral("9.3"));
}

QString DeviceInfo::model() {
    return setting(kModelKey, QStringLiteral("iPhone"));
}

QString DeviceInfo::machineName() {
    return setting(kMachineKey, QStringLiteral("iPhone6,1"));
}

QString DeviceInfo::name() {
    return setting(kNameKey, QStringLiteral("iPhone"));
}

QString DeviceInfo::vendorIdentifier() {
    const QString path = vendorIdFile();
    QString id = readVendorId(path);
    if (!id.isEmpty()) {
        return id;
    }
    id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSaveFile file(path);
    // The identifier is the owner's alone.
    const bool opened = file.open(QIODevice::WriteOnly) &&
                        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Nothing is written when opening the file or restricting its permissions fails. In every case
    // the new identifier is returned, and if nothing was committed the next call generates another
    // one.
    if (!opened || file.write(id.toLatin1()) < 0 || !file.commit()) {
        qCWarning(lcPlatform) << "could not keep the vendor identifier in" << path;
    }
    return id;
}

QString DeviceInfo::advertisingIdentifier() {
    return setting(kAdvertisingIdKey, QString());
}

QString DeviceInfo::bundleIdentifier() {
    return AppConfig::instance().bundleIdentifier();
}
QString DeviceInfo::shortVersion() {
    return AppConfig::instance().shortVersion();
}
QString DeviceInfo::buildVersion() {
    return AppConfig::instance().buildVersion();
}
QString DeviceInfo::resourcePath() {
    return AppConfig::instance().resourcePath();
}
QString DeviceInfo::documentsPath() {
    return AppConfig::instance().documentsPath();
}
QString DeviceInfo::cachesPath() {
    return AppConfig::instance().cachesPath();
}

}  // namespace platform
