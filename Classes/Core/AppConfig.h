#pragma once

#include <QHash>
#include <QString>

// The one place for everything the client has compiled in: the service's
// address, the request-signature salt, the client header values, the bundle
// identity and the folders it keeps data in.
//
// A value is looked up in this order: a value set at run time (tests), an
// environment variable VELAMOR_<KEY> (key upper-cased, '/' and '.' read as
// '_': "api/base_url" -> VELAMOR_API_BASE_URL), the ini file named by
// VELAMOR_CONFIG_FILE (or velamor.ini in the app's config folder), and last
// the compiled-in default.
class AppConfig {
  public:
    static AppConfig& instance();

    QString value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    // Drops every run-time value and reads the ini file again.
    void reset();

    QString apiBaseUrl() const { return value(QStringLiteral("api/base_url")); }
    // The service's web site (pages such as the user agreement).
    QString webBaseUrl() const { return value(QStringLiteral("web/base_url")); }
    QString signatureSalt() const { return value(QStringLiteral("api/salt")); }
    QString productCode() const { return value(QStringLiteral("client/code")); }
    QString platformName() const { return value(QStringLiteral("client/platform")); }
    QString apiVersion() const { return value(QStringLiteral("client/api_version")); }
    QString channel() const { return value(QStringLiteral("client/channel")); }
    QString bundleIdentifier() const { return value(QStringLiteral("app/bundle_id")); }
    QString shortVersion() const { return value(QStringLiteral("app/short_version")); }
    QString buildVersion() const { return value(QStringLiteral("app/build_version")); }
    QString displayName() const { return value(QStringLiteral("app/display_name")); }
    // The address of the service's default small avatar (a member without
    // a picture of their own).
    QString defaultSmallAvatar() const {
        return value(QStringLiteral("images/default_small_avatar"));
    }

    // Folders; each is created on first use and kept to its owner (0700).
    QString documentsPath() const;
    QString cachesPath() const;
    QString dataPath() const;  // user defaults, installation identity
    QString resourcePath() const;

    static QString environmentName(const QString& key);
    static const QHash<QString, QString>& defaults();

  private:
    AppConfig();
    void loadFile();
    QString folder(const QString& key) const;

    QHash<QString, QString> overrides_;
    QHash<QString, QString> file_;
};
