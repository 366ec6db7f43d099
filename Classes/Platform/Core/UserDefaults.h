#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform {

// Small typed values by key, kept in an ini file. Every change is written out
// at once. `standard()` is the app's store in AppConfig's data folder.
class UserDefaults {
  public:
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();

    // The app's store; follows the data folder if it changes (tests).
    static UserDefaults& standard();
    static QString standardFilePath();

    QString filePath() const { return path_; }
    bool contains(const QString& key) const;

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;  // null when absent
    QStringList stringArrayForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;       // false when absent
    qint64 integerForKey(const QString& key) const;  // 0 when absent
    double doubleForKey(const QString& key) const;   // 0 when absent

    // The write's outcome; false when the file could not be written.
    bool setObject(const QString& key, const QVariant& value);
    bool setString(const QString& key, const QString& value) { return setObject(key, value); }
    bool setStringArray(const QString& key, const QStringList& value) {
        return setObject(key, value);
    }
    bool setBool(const QString& key, bool value) { return setObject(key, value); }
    bool setInteger(const QString& key, qint64 value) { return setObject(key, value); }
    bool setDouble(const QString& key, double value) { return setObject(key, value); }
    bool removeObjectForKey(const QString& key);

    // Re-reads the file (changes made by another instance).
    void reload();

  private:
    bool write();

    QString path_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
