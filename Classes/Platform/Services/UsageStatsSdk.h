#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform {

// Stand-in of the usage-statistics SDK. Once started with an application key
// it records page timing and numbered events as JSON lines in
// "usage-stats.jsonl" in the data folder, one object per report, so that a
// person can read what the app reported. Reports made before a start go
// nowhere, as with the real SDK.
//
// Application keys are settings: "stats/app_key/<bundle identifier>"
// (empty unless configured).
class UsageStatsSdk {
  public:
    static UsageStatsSdk& shared();

    static QString configuredAppKey(const QString& bundleIdentifier);

    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    void setAppVersion(const QString& version) { appVersion_ = version; }
    // An empty key leaves the SDK unstarted.
    void start(const QString& appKey, int reportPolicy, const QString& channelId);
    bool isStarted() const { return started_; }

    void beginLogPageView(const QString& page);
    void endLogPageView(const QString& page);
    void event(const QString& eventId, const QVariantMap& attributes = {});

    // Fetches the online configuration; `finished` gets its information on
    // the main queue.
    void updateOnlineConfig(std::function<void(const QVariantMap&)> finished);
    // The address of the service's advertisement page, as configured
    // ("stats/ad_page_url"); empty when there is none.
    QString advertisementPageUrl() const;
    // A stable identifier of this installation.
    QString deviceIdentifier() const;

    QString reportPath() const;

    // Back to unstarted (tests).
    void reset();

  private:
    UsageStatsSdk() = default;
    void write(QJsonObject report);

    bool logEnabled_ = false;
    bool started_ = false;
    QString appVersion_;
    QString channelId_;
    int reportPolicy_ = 0;
    QHash<QString, double> openPages_;  // page -> clock time of its begin
};

}  // namespace platform
