/*
 * Tests two shared service singletons that are driven on the main queue's virtual time. The
 * usage-stats test reads the SDK's report file back as one JSON object per line and checks what is
 * written only after a keyed start. The push test feeds a recording delegate and steps the queue
 * with runDue so that each callback arrives at a known point. Both tests call reset at the start
 * and at the end, because the singletons keep their state from one test to the next.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Services/PushSdk.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "TestSupport.h"
#include "Core/AppConfig.h"

using namespace platform;

namespace {

// Parses the report file one line at a time. A line that is not valid JSON becomes an empty
// object, and a file that can't be opened gives an empty list, which the test reads as nothing
// having been reported.
std::vector<QJsonObject> reports() {
    std::vector<QJsonObject> out;
    QFile file(UsageStatsSdk::shared().reportPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return out;
    }
    while (!file.atEnd()) {
        out.push_back(QJsonDocument::fromJson(file.readLine()).object());
    }
    return out;
}

TEST(UsageStatsSdkTest, ReportsAreReadableJsonLinesOnlyOnceStarted) {
    MainQueue::instance().useVirtualTime();
    UsageStatsSdk& sdk = UsageStatsSdk::shared();
    // Both calls before the keyed start must leave the file empty, so the empty check below covers
    // the page view, the keyless start and the event.
    sdk.reset();
    sdk.beginLogPageView(QStringLiteral("Tab1"));  // before the start: goes nowhere
    sdk.start(QString(), 0, QString());            // no key: stays unstarted
    sdk.event(QStringLiteral("1013"), {{QStringLiteral("name"), QStringLiteral("举报")}});
    EXPECT_TRUE(reports().empty());

    sdk.setAppVersion(QStringLiteral("1.5.0"));
    sdk.start(QStringLiteral("0123456789abcdef01234567"), 0, QString());
    sdk.beginLogPageView(QStringLiteral("Tab1"));
    // The page view is timed in virtual seconds, so the end record carries exactly 2.5 seconds.
    MainQueue::instance().advance(2.5);
    sdk.endLogPageView(QStringLiteral("Tab1"));
    sdk.event(QStringLiteral("1013"), {{QStringLiteral("name"), QStringLiteral("举报")}});

    // The four records are the start, the page begin, the page end and the event. The second
    // record is not inspected.
    const auto lines = reports();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].value("kind").toString(), QStringLiteral("start"));
    // The start record must not contain the key's first sixteen characters in any field.
    EXPECT_FALSE(QJsonDocument(lines[0]).toJson().contains("0123456789abcdef"));
    EXPECT_EQ(lines[2].value("page").toString(), QStringLiteral("Tab1"));
    EXPECT_DOUBLE_EQ(lines[2].value("seconds").toDouble(), 2.5);
    EXPECT_EQ(lines[3].value("event").toString(), QStringLiteral("1013"));
    EXPECT_EQ(lines[3].value("attributes").toObject(),
              QJsonObject({{QStringLiteral("name"), QStringLiteral("举报")}}));
    sdk.reset();
}

class RecordingPushDelegate : public PushSdkDelegate {
  public:
    void pushSdkDidRegisterClient(const QString& clientId) override { clients.push_back(clientId); }
    void pushSdkDidOccurError(const PlatformError& error) override { errors.push_back(error); }
    void pushSdkDidReceivePayload(const QString& payloadId, const QString&, const QString&,
                                  bool offline, const QString&) override {
        // The payload bytes are fetched by id from inside the callback, so what is stored is what
        // the SDK holds at delivery time.
        payloads.push_back(PushSdk::shared().retrievePayload(payloadId));
        lastOffline = offline;
    }
    std::vector<QString> clients;
    std::vector<PlatformError> errors;
    std::vector<QByteArray> payloads;
    bool lastOffline = false;
};

TEST(PushSdkTest, StartRegistersAClientIdThatStaysForTheInstallation) {
    MainQueue::instance().useVirtualTime();
    PushSdk& sdk = PushSdk::shared();
    sdk.reset();
    RecordingPushDelegate delegate;

    // With no credentials in the config, the start ends in exactly one error once the queue runs,
    // and no client id is sent.
    sdk.start(PushSdk::configuredAppId(), PushSdk::configuredAppKey(),
              PushSdk::configuredAppSecret(),
              &delegate);  // no credentials configured
    MainQueue::instance().runDue();
    ASSERT_EQ(delegate.errors.size(), 1u);
    EXPECT_TRUE(delegate.clients.empty());

    AppConfig::instance().setValue(QStringLiteral("push/app_id"), QStringLiteral("AppId"));
    AppConfig::instance().setValue(QStringLiteral("push/app_key"), QStringLiteral("AppKey"));
    AppConfig::instance().setValue(QStringLiteral("push/app_secret"), QStringLiteral("Secret"));
    auto start = [&] {
        sdk.start(PushSdk::configuredAppId(), PushSdk::configuredAppKey(),
                  PushSdk::configuredAppSecret(), &delegate);
    };
    start();
    // Stopping before the queue runs drops the pending registration, so no client id reaches the
    // delegate.
    sdk.stop();  // to the background before the registration came back
    MainQueue::instance().runDue();
    EXPECT_TRUE(delegate.clients.empty());

    start();
    MainQueue::instance().runDue();
    start();  // becoming active starts it again
    MainQueue::instance().runDue();
    // Each of the two starts registers again, yet both registrations return the same id, and the
    // SDK reports that id too.
    ASSERT_EQ(delegate.clients.size(), 2u);
    EXPECT_EQ(delegate.clients[0], delegate.clients[1]);
    EXPECT_EQ(sdk.clientId(), delegate.clients[0]);

    sdk.receivePayload("{\"type\":5}", true);
    MainQueue::instance().runDue();
    ASSERT_EQ(delegate.payloads.size(), 1u);
    EXPECT_EQ(delegate.payloads[0], QByteArray("{\"type\":5}"));
    EXPECT_TRUE(delegate.lastOffline);

    sdk.stop();
    // A payload received after stop is never delivered, so the count stays at one.
    sdk.receivePayload("{}");
    MainQueue::instance().runDue();
    EXPECT_EQ(delegate.payloads.size(), 1u);
    sdk.reset();
}

}  // namespace
