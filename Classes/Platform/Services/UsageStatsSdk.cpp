/*
 * Records usage statistics locally. After a start with a non-empty key, write appends the start,
 * each page begin and end, and each event as one compact JSON line with a UTC timestamp to
 * usage-stats.jsonl in the data folder. For page timing, openPages_ keeps the main queue's clock
 * at each begin, and the matching end adds the elapsed seconds. Settings come from AppConfig, and
 * the device identifier is kept in a file of its own. reset returns the singleton to the unstarted
 * state.
 */
#include "Platform/Services/UsageStatsSdk.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUuid>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"

namespace platform {

UsageStatsSdk& UsageStatsSdk::shared() {
    // The object is never deleted, so no destructor runs at exit and calls made during shutdown
    // still find it.
    static UsageStatsSdk* sdk = new UsageStatsSdk();  // lives for the whole process
    return *sdk;
}

QString UsageStatsSdk::configuredAppKey(const QString& bundleIdentifier) {
    return AppConfig::instance().value(QStringLiteral("stats/app_key/") + bundleIdentifier);
}

QString UsageStatsSdk::advertisementPageUrl() const {
    return AppConfig::instance().value(QStringLiteral("stats/ad_page_url"));
}

QString UsageStatsSdk::reportPath() const {
    return AppConfig::instance().dataPath() + QStringLiteral("/usage-stats.jsonl");
}

void UsageStatsSdk::write(QJsonObject report) {
    // The timestamp comes from the main queue's clock, converted to UTC and written with
    // milliseconds.
    report.insert(QStringLiteral("at"),
                  MainQueue::instance().currentDateTime().toUTC().toString(Qt::ISODateWithMs));
    QFile file(reportPath());
    // Append mode keeps earlier reports. When the file cannot be opened, only this one report is
    // dropped, with a warning.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcPlatform) << "usage stats: cannot write" << reportPath();
        return;
    }
    // Compact JSON has no newlines of its own, so each report takes exactly one line.
    file.write(QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n');
    if (logEnabled_) {
        qCDebug(lcPlatform).noquote()
            << "usage stats:" << QJsonDocument(report).toJson(QJsonDocument::Compact);
    }
}

void UsageStatsSdk::start(const QString& appKey, int reportPolicy, const QString& channelId) {
    if (appKey.isEmpty()) {
        qCWarning(lcPlatform) << "usage stats: no application key, not started";
        return;
    }
    // A second start overwrites the policy and the channel and writes another start line.
    started_ = true;
    reportPolicy_ = reportPolicy;
    channelId_ = channelId;
    // The key identifies the app to the service; it is not written out.
    write(QJsonObject{{QStringLiteral("kind"), QStringLiteral("start")},
                      {QStringLiteral("version"), appVersion_},
                      {QStringLiteral("policy"), reportPolicy},
                      {QStringLiteral("channel"), channelId}});
}

void UsageStatsSdk::beginLogPageView(const QString& page) {
    if (!started_) {
        return;
    }
    // Beginning the same page again restarts its clock; only the latest begin is kept.
    openPages_.insert(page, MainQueue::instance().now());
    write(QJsonObject{{QStringLiteral("kind"), QStringLiteral("page_begin")},
                      {QStringLiteral("page"), page}});
}

void UsageStatsSdk::endLogPageView(const QString& page) {
    if (!started_) {
        return;
    }
    QJsonObject report{{QStringLiteral("kind"), QStringLiteral("page_end")},
                       {QStringLiteral("page"), page}};
    // An end without a begin is still reported, only without seconds. The entry is removed, so a
    // second end has none either. A begin at clock 10.0 and an end at 12.5 give seconds 2.5.
    if (auto it = openPages_.find(page); it != openPages_.end()) {
        report.insert(QStringLiteral("seconds"), MainQueue::instance().now() - it.value());
        openPages_.erase(it);
    }
    write(report);
}

void UsageStatsSdk::event(const QString& eventId, const QVariantMap& attributes) {
    if (!started_) {
        return;
    }
    write(QJsonObject{{QStringLiteral("kind"), QStringLiteral("event")},
                      {QStringLiteral("event"), eventId},
                      {QStringLiteral("attributes"), QJsonObject::fromVariantMap(attributes)}});
}

void UsageStatsSdk::updateOnlineConfig(std::function<void(const QVariantMap&)> finished) {
    MainQueue::instance().post([finished = std::move(finished)] {
        if (finished) {
            finished(QVariantMap{});  // the stand-in has no online configuration
        }
    });
}

QString UsageStatsSdk::deviceIdentifier() const {
    const QString path = AppConfig::instance().dataPath() + QStringLiteral("/usage-stats-device");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // A readable file holding a non-empty identifier is reused. A missing or empty file leads
        // to a new UUID.
        QString id = QString::fromLatin1(file.readAll().trimmed());
        if (!id.isEmpty()) {
            return id;
        }
    }
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSaveFile out(path);
    // QSaveFile replaces the file only on commit, so a failed write leaves no partial identifier.
    // The new id is returned anyway and may differ on the next call.
    if (!out.open(QIODevice::WriteOnly) || out.write(id.toLatin1()) < 0 || !out.commit()) {
        qCWarning(lcPlatform) << "usage stats: could not keep the device identifier";
    }
    return id;
}

// The log flag and the app version are cleared as well; the report file is kept.
void UsageStatsSdk::reset() {
    logEnabled_ = false;
    started_ = false;
    appVersion_.clear();
    channelId_.clear();
    reportPolicy_ = 0;
    openPages_.clear();
}

}  // namespace platform
