// Requests asked for before the window's first frame is painted wait for that
// frame (the HTTP module and libcurl are not loaded before it), then go out
// once each and are answered.
#include <gtest/gtest.h>

#include "Core/AppConfig.h"
#include "Models/ModeBase.h"
#include "Network/ApiSessionClient.h"
#include "Outcome.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/KeyWindow.h"
#include "TestSupport.h"

using standin::RecordedRequest;
using standin::Reply;
using testing_support::waitUntil;

namespace {

using Answer = testing_support::Outcome<ModeBase>;

// A launched app whose window is attached but not yet shown: its first
// frame is still to come.
class FirstPaintTransportTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        app().reset();
        app().attachWindow(window.window().widget());
        service().answer(QStringLiteral("*"), QStringLiteral("/api/*"),
                         Reply::json("{\"error\":0}"));
    }
    void TearDown() override {
        app().reset();
        ApiSessionClient::setRequestTimeout(ApiSessionClient::kDefaultTimeoutSeconds);
        ServiceTest::TearDown();
    }
    static platform::Application& app() { return platform::Application::shared(); }
    static QString url(const char* path) {
        return AppConfig::instance().apiBaseUrl() + QLatin1String(path);
    }
    void send(ApiSessionClient::Method method, const char* path, Answer& answer) {
        Parameters parameters;
        ApiSessionClient::send<ModeBase>(method, url(path), parameters, answer.completion());
    }
    // Shows the window and waits until its first frame has been painted.
    bool paintFirstFrame() {
        if (!app().launch({}, [this] { window.makeKeyAndVisible(); })) {
            return false;
        }
        return waitUntil([] { return app().hasPaintedFirstFrame(); });
    }
    QStringList pathsSeen() {
        QStringList paths;
        for (const RecordedRequest& request : service().requests()) {
            paths.append(request.method + QLatin1Char(' ') + request.path);
        }
        return paths;
    }

    platform::KeyWindow window;
};

}  // namespace

TEST_F(FirstPaintTransportTest, RequestsAskedBeforeTheFirstPaintGoOutAfterItOnceEach) {
    Answer first, second, third;
    send(ApiSessionClient::Method::Post, "/api/first", first);
    send(ApiSessionClient::Method::Get, "/api/second", second);
    send(ApiSessionClient::Method::Delete, "/api/third", third);

    testing_support::spin(300);
    EXPECT_TRUE(service().requests().isEmpty());
    EXPECT_EQ(ApiSessionClient::sharedClient().requestsInFlight(), 3);
    EXPECT_EQ(first.calls + second.calls + third.calls, 0);

    ASSERT_TRUE(paintFirstFrame());
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    // They go out together, on connections of their own: the order in which
    // they reach the service is not theirs to keep.
    QStringList seen = pathsSeen();
    seen.sort();
    EXPECT_EQ(seen, QStringList({"DELETE /api/third", "GET /api/second", "POST /api/first"}));
    for (const Answer* answer : {&first, &second, &third}) {
        EXPECT_EQ(answer->calls, 1);
        EXPECT_TRUE(answer->record.has_value());
        EXPECT_FALSE(answer->error.has_value()) << answer->error->message.toStdString();
    }

    // After the first frame a request goes out at once.
    Answer later;
    send(ApiSessionClient::Method::Get, "/api/later", later);
    EXPECT_EQ(ApiSessionClient::sharedClient().requestsInFlight(), 1);
    ASSERT_TRUE(testing_support::letAnswersArrive(0));
    EXPECT_EQ(later.calls, 1);
    EXPECT_EQ(service().requestCount(), 4);
}

// The time-out counts from the call: a request still waiting for the first
// frame when it runs out fails as timed out and is never sent.
TEST_F(FirstPaintTransportTest, ARequestThatTimesOutWhileWaitingIsNeverSent) {
    ApiSessionClient::setRequestTimeout(0.05);
    Answer expired;
    send(ApiSessionClient::Method::Post, "/api/expired", expired);
    ASSERT_TRUE(waitUntil([&] { return expired.calls > 0; }));
    ASSERT_TRUE(expired.error.has_value());
    EXPECT_TRUE(expired.error->timedOut);
    EXPECT_EQ(ApiSessionClient::sharedClient().requestsInFlight(), 0);

    ApiSessionClient::setRequestTimeout(ApiSessionClient::kDefaultTimeoutSeconds);
    Answer kept;
    send(ApiSessionClient::Method::Post, "/api/kept", kept);
    ASSERT_TRUE(paintFirstFrame());
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    EXPECT_EQ(pathsSeen(), QStringList{"POST /api/kept"});
    EXPECT_EQ(expired.calls, 1);
    EXPECT_EQ(kept.calls, 1);
}

// A window destroyed before its first frame holds nothing back.
TEST_F(FirstPaintTransportTest, RequestsWaitingForAWindowGoneBeforeItsFirstFrameGoOut) {
    app().attachWindow(nullptr);
    auto unpainted = std::make_unique<platform::KeyWindow>();
    app().attachWindow(unpainted->window().widget());
    Answer answer;
    send(ApiSessionClient::Method::Post, "/api/orphan", answer);
    testing_support::spin(100);
    EXPECT_TRUE(service().requests().isEmpty());

    unpainted.reset();
    ASSERT_TRUE(testing_support::letAnswersArrive(0));
    EXPECT_EQ(pathsSeen(), QStringList{"POST /api/orphan"});
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.error.has_value());
}
