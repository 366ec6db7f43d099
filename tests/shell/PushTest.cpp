/*
 * Tests the push client upload and the push SDK's lifecycle against the recorded service. Each
 * test resets the shared PushSdk and both client-id holders and puts push credentials into
 * AppConfig. It also installs a message handler that collects every log line, debug included, into
 * lines_, and TearDown puts the previous handler and filter rules back. uploads() picks out the
 * recorded requests to /api/users/client, and tests poll it with waitUntil because the uploads
 * happen later. The cases cover which parameters an upload carries, re-registration after a stop,
 * payload and sent-message logging, keeping ids and tokens out of the log, and a start without
 * credentials.
 */
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

#include "App/PushManager.h"
#include "App/PushSdkManager.h"
#include "Core/AppConfig.h"
#include "Platform/Services/PushSdk.h"
#include "TestSupport.h"

using platform::PushSdk;
using testing_support::spin;
using testing_support::waitUntil;

namespace {

// Every log line written while a test runs, debug included.
QStringList* g_lines = nullptr;
QtMessageHandler g_previous = nullptr;

// Every message is collected while g_lines is set, but only messages whose type is at least
// QtWarningMsg go on to the previous handler. In Qt's enum QtInfoMsg has the highest value, so
// info messages pass on too and only debug lines stay off the console.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_lines) {
        g_lines->append(text);
    }
    if (g_previous && type >= QtWarningMsg) {
        g_previous(type, context, text);
    }
}

class PushTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        PushSdk::shared().reset();
        PushManager::share().setClientId(std::nullopt);
        PushManager::share().setDeviceToken(std::nullopt);
        PushSdkManager::sharedInstance().setClientId(std::nullopt);
        PushSdkManager::sharedInstance().setSentMessageLog({});
        auto& config = AppConfig::instance();
        config.setValue(QStringLiteral("push/app_id"), QStringLiteral("Ab12Cd34Ef56Gh78Ij90Kl"));
        config.setValue(QStringLiteral("push/app_key"), QStringLiteral("Mn49Vg94Sb85Df69Cd50Rf"));
        config.setValue(QStringLiteral("push/app_secret"), QStringLiteral("Yz61Je21Sk13Zh23Ag25P"));
        g_lines = &lines_;
        // Turns on every category under velamor, debug included, so the push code's lines reach
        // collect; TearDown clears the rules again.
        QLoggingCategory::setFilterRules(QStringLiteral("velamor.*=true"));
        // The handler goes in last, once g_lines points at lines_, so even the first message has a
        // list to land in.
        g_previous = qInstallMessageHandler(collect);
    }
    void TearDown() override {
        // The old handler is restored before g_lines is cleared; collect also checks g_lines, so a
        // message arriving in between is simply dropped.
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(QString());
        g_lines = nullptr;
        PushSdk::shared().reset();
        ServiceTest::TearDown();
    }

    // Filters by path only and keeps the order in which the service recorded the requests.
    QList<standin::RecordedRequest> uploads() const {
        QList<standin::RecordedRequest> out;
        for (const auto& request : const_cast<PushTest*>(this)->service().requests()) {
            if (request.path == QLatin1String("/api/users/client")) {
                out.append(request);
            }
        }
        return out;
    }

    QStringList lines_;
};

TEST_F(PushTest, UploadCarriesOnlyTheValuesThatAreKnown) {
    struct Case {
        const char* name;
        std::optional<QString> clientId;
        std::optional<QString> token;
        QStringList keys;
    };
    // Every case expects "hash" and "ts"; client_no and device_token appear only when their value
    // is set.
    const Case cases[] = {
        {"both",
         QStringLiteral("c1"),
         QStringLiteral("ab01"),
         {"client_no", "device_token", "hash", "ts"}},
        {"token only (sign-in before the SDK registered)",
         std::nullopt,
         QStringLiteral("ab01"),
         {"device_token", "hash", "ts"}},
        {"client id only (notifications refused)",
         QStringLiteral("c1"),
         std::nullopt,
         {"client_no", "hash", "ts"}},
        {"neither", std::nullopt, std::nullopt, {"hash", "ts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the recorded requests makes each case wait for its own single upload.
        service().clearRequests();
        PushManager::share().setClientId(c.clientId);
        PushManager::share().setDeviceToken(c.token);
        PushManager::share().updateClientId();
        ASSERT_TRUE(waitUntil([&] { return uploads().size() == 1; }));
        const auto request = uploads().first();
        EXPECT_EQ(request.method, QStringLiteral("GET"));
        EXPECT_TRUE(request.signatureOk);
        QStringList keys = request.paramKeys();
        // Sorting makes the check independent of parameter order; each expected list is already in
        // alphabetical order.
        keys.sort();
        EXPECT_EQ(keys, c.keys);
        if (c.clientId) {
            EXPECT_EQ(request.param(QStringLiteral("client_no")), *c.clientId);
        }
        if (c.token) {
            EXPECT_EQ(request.param(QStringLiteral("device_token")), *c.token);
        }
    }
}

TEST_F(PushTest, BindWithoutAClientIdDoesNothing) {
    PushManager::share().setDeviceToken(QStringLiteral("ab01"));
    PushSdkManager::sharedInstance().bind();
    // Spinning 200 ms gives any upload time to arrive before checking that none did.
    spin(200);
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_FALSE(PushManager::share().clientId());
}

TEST_F(PushTest, RegistrationUploadsTheClientIdWithTheTokenAndASecondStartDoesNotRegisterAgain) {
    PushSdkManager& manager = PushSdkManager::sharedInstance();
    PushManager::share().setDeviceToken(QStringLiteral("0a1b2c3d"));
    manager.registerDeviceToken(QStringLiteral("0a1b2c3d"));
    manager.startSdk();
    manager.startSdk();  // launching finished, then the app became active
    ASSERT_TRUE(waitUntil([&] { return uploads().size() == 1; }));
    // The extra 200 ms shows that the second start does not bring a late second upload.
    spin(200);
    ASSERT_EQ(uploads().size(), 1);
    const QString clientId = PushSdk::shared().clientId();
    ASSERT_FALSE(clientId.isEmpty());
    EXPECT_EQ(manager.clientId(), clientId);
    EXPECT_EQ(PushManager::share().clientId(), clientId);
    EXPECT_EQ(uploads()[0].param(QStringLiteral("client_no")), clientId);
    EXPECT_EQ(uploads()[0].param(QStringLiteral("device_token")), QStringLiteral("0a1b2c3d"));
    EXPECT_EQ(PushSdk::shared().deviceToken(), QStringLiteral("0a1b2c3d"));

    // Back from the background the SDK registers again and the ids go up again.
    manager.stopSdk();
    EXPECT_EQ(PushSdk::shared().state(), PushSdk::Stopped);
    manager.startSdk();
    ASSERT_TRUE(waitUntil([&] { return uploads().size() == 2; }));

    // A new client id replaces the old one in both holders and is uploaded.
    manager.pushSdkDidRegisterClient(QStringLiteral("another-client"));
    ASSERT_TRUE(waitUntil([&] { return uploads().size() == 3; }));
    EXPECT_EQ(PushManager::share().clientId(), QStringLiteral("another-client"));
    EXPECT_EQ(uploads()[2].param(QStringLiteral("client_no")), QStringLiteral("another-client"));

    // Neither the client ids nor the token reached the log in the clear.
    ASSERT_FALSE(lines_.isEmpty());
    for (const QString& line : lines_) {
        EXPECT_FALSE(line.contains(clientId)) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("another-client"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("0a1b2c3d"))) << line.toStdString();
    }
}

TEST_F(PushTest, APayloadChangesNothingAndASentMessageGoesToTheDebugLog) {
    PushSdkManager& manager = PushSdkManager::sharedInstance();
    QStringList debugLog;
    manager.setSentMessageLog([&](const QString& line) { debugLog.append(line); });
    manager.startSdk();
    ASSERT_TRUE(waitUntil([&] { return uploads().size() == 1; }));
    const auto clientId = PushManager::share().clientId();

    PushSdk::shared().receivePayload(QByteArrayLiteral("{\"type\":5}"), true);
    // The marker must appear exactly once; after that the payload is logged once, no upload
    // follows and the client id is unchanged.
    ASSERT_TRUE(waitUntil([&] { return lines_.filter(QStringLiteral("<离线消息>")).size() == 1; }));
    EXPECT_TRUE(lines_.filter(QStringLiteral("{\"type\":5}")).size() == 1);
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(PushManager::share().clientId(), clientId);

    // The id returned by sendMessage must appear in the single debug-log line, along with result
    // 0.
    const QString messageId = PushSdk::shared().sendMessage("hi");
    ASSERT_TRUE(waitUntil([&] { return !debugLog.isEmpty(); }));
    EXPECT_EQ(debugLog,
              QStringList{QStringLiteral("Received sendmessage:%1 result:0").arg(messageId)});
}

TEST_F(PushTest, StartWithoutCredentialsReportsTheErrorAndUploadsNothing) {
    // Only the secret is emptied; the start must still report an error and upload nothing.
    AppConfig::instance().setValue(QStringLiteral("push/app_secret"), QString());
    PushSdkManager::sharedInstance().startSdk();
    ASSERT_TRUE(
        waitUntil([&] { return !lines_.filter(QStringLiteral("push sdk: error")).isEmpty(); }));
    EXPECT_TRUE(uploads().isEmpty());
}

}  // namespace
