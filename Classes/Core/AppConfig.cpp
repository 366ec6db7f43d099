#include "Core/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The folders this process has made and tightened: asking for one again
// costs no file-system call (the store asks for its folder at every
// statement).
struct PreparedFolders {
    QMutex lock;
    QSet<QString> paths;
};

PreparedFolders& prepared() {
    static PreparedFolders folders;
    return folders;
}

QString standardFolder(QStandardPaths::StandardLocation location, const QString& suffix) {
    QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.velamor");
    }
    return suffix.isEmpty() ? base : base + QLatin1Char('/') + suffix;
}

}  // namespace

AppConfig& AppConfig::instance() {
    static AppConfig config;
    return config;
}

AppConfig::AppConfig() {
    loadFile();
}

const QHash<QString, QString>& AppConfig::defaults() {
    static const QHash<QString, QString> values = {
        {QStringLiteral("api/base_url"), QStringLiteral("http://api.velamor.com")},
        {QStringLiteral("web/base_url"), QStringLiteral("http://m.velamor.com")},
        {QStringLiteral("api/salt"),
         QStringLiteral("2oqimgszamgyvminh263gmqavyna5064319gzdyzeisemi5g4f38rj3ighob2mjimqbbjs")},
        {QStringLiteral("client/code"), QStringLiteral("velamor")},
        {QStringLiteral("client/platform"), QStringLiteral("jailbreak")},
        {QStringLiteral("client/api_version"), QStringLiteral("1.5")},
        {QStringLiteral("client/channel"), QStringLiteral("market_appstore_01")},
        {QStringLiteral("app/bundle_id"), QStringLiteral("com.quorvin.velamor")},
        {QStringLiteral("app/short_version"), QStringLiteral(VELAMOR_VERSION)},
        {QStringLiteral("app/build_version"), QStringLiteral("150")},
        {QStringLiteral("app/display_name"), QStringLiteral("Lumeno")},
        {QStringLiteral("images/default_small_avatar"),
         QStringLiteral("http://img.velamor.com/avatar/default_small.jpg")},
        // Debug lines in the log: off unless switched on here.
        {QStringLiteral("log/debug"), QStringLiteral("0")},
        // Credentials of the push-notification and usage-statistics services:
        // issued by those services; none are compiled in (set them here or in
        // the settings file or the environment).
        {QStringLiteral("push/app_id"), QString()},
        {QStringLiteral("push/app_key"), QString()},
        {QStringLiteral("push/app_secret"), QString()},
        {QStringLiteral("stats/app_key/com.quorvin.velamor"), QString()},
        {QStringLiteral("stats/app_key/com.dorvane.pellomir"), QString()},
        // The statistics service's advertisement page (the about screen's
        // strip); none unless configured.
        {QStringLiteral("stats/ad_page_url"), QString()},
    };
    return values;
}

QString AppConfig::environmentName(const QString& key) {
    QString name = key.toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("VELAMOR_") + name;
}

QString AppConfig::value(const QString& key) const {
    if (auto it = overrides_.constFind(key); it != overrides_.constEnd()) {
        return *it;
    }
    const QByteArray env = qgetenv(environmentName(key).toLatin1().constData());
    if (!env.isEmpty()) {
        return QString::fromUtf8(env);
    }
    if (auto it = file_.constFind(key); it != file_.constEnd()) {
        return *it;
    }
    return defaults().value(key);
}

void AppConfig::setValue(const QString& key, const QString& value) {
    overrides_.insert(key, value);
}

void AppConfig::reset() {
    overrides_.clear();
    {
        const QMutexLocker lock(&prepared().lock);
        prepared().paths.clear();
    }
    loadFile();
}

void AppConfig::loadFile() {
    file_.clear();
    QString path = QString::fromLocal8Bit(qgetenv("VELAMOR_CONFIG_FILE"));
    if (path.isEmpty()) {
        path = standardFolder(QStandardPaths::AppConfigLocation, QString()) +
               QStringLiteral("/velamor.ini");
    }
    if (!QFileInfo::exists(path)) {
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        file_.insert(key, settings.value(key).toString());
    }
}

QString AppConfig::folder(const QString& key) const {
    QString path = value(key);
    if (path.isEmpty()) {
        if (key == QLatin1String("paths/documents")) {
            path = standardFolder(QStandardPaths::AppDataLocation, QStringLiteral("Documents"));
        } else if (key == QLatin1String("paths/caches")) {
            path = standardFolder(QStandardPaths::CacheLocation, QString());
        } else {
            path = standardFolder(QStandardPaths::AppDataLocation, QString());
        }
    }
    // The member's store, pictures and voices live here: the owner's alone.
    // Made and tightened once per path; a folder that could not be made is
    // tried again on the next call.
    const QMutexLocker lock(&prepared().lock);
    if (!prepared().paths.contains(path) && QDir().mkpath(path) &&
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        prepared().paths.insert(path);
    }
    return path;
}

QString AppConfig::documentsPath() const {
    return folder(QStringLiteral("paths/documents"));
}
QString AppConfig::cachesPath() const {
    return folder(QStringLiteral("paths/caches"));
}
QString AppConfig::dataPath() const {
    return folder(QStringLiteral("paths/data"));
}

QString AppConfig::resourcePath() const {
    const QString configured = value(QStringLiteral("paths/resources"));
    return configured.isEmpty() ? QStringLiteral(VELAMOR_RESOURCE_DIR) : configured;
}
