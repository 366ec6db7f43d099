#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

#include "Network/CurlTransport.h"
#include "TestSupport.h"

using standin::Reply;
using testing_support::waitUntil;

namespace {

// Chains of transfers, each started by the answer of the one before, as a
// pager or a retry does.
class CurlTransportChainTest : public ServiceTest {
  protected:
    CurlTransport transport;

    CurlTransport::Request get(const QString& path) {
        CurlTransport::Request request;
        request.url = (service().baseUrl() + path).toUtf8();
        return request;
    }
};

}  // namespace

TEST_F(CurlTransportChainTest, EachLinkOfAChainReachesTheServerOnceAndIsAnsweredOnce) {
    service().stop();
    service().setKeepAlive(true);
    ASSERT_TRUE(service().start());
    service().answer(QStringLiteral("*"), QStringLiteral("/api/*"), Reply::json(R"({"error":0})"));
    constexpr int kLinks = 12;
    int answered = 0;
    bool insideStart = false;
    bool handlerRanInsideStart = false;
    std::function<void(int)> link = [&](int index) {
        // Reads and writes alternate: writes keep their own connection.
        CurlTransport::Request request = get(QStringLiteral("/api/link/%1").arg(index));
        if (index % 2 == 1) {
            request.method = "POST";
            request.body = "n=" + QByteArray::number(index);
        }
        insideStart = true;
        transport.start(request, [&, index](const CurlTransport::Response& response) {
            handlerRanInsideStart = handlerRanInsideStart || insideStart;
            EXPECT_EQ(response.status, 200) << index;
            ++answered;
            if (index + 1 < kLinks) {
                link(index + 1);
            }
        });
        insideStart = false;
    };
    link(0);
    ASSERT_TRUE(waitUntil([&] { return answered == kLinks; }));
    testing_support::spin(200);  // a repeat or a second answer would come now
    EXPECT_EQ(answered, kLinks);
    EXPECT_FALSE(handlerRanInsideStart);
    for (int index = 0; index < kLinks; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(requestsTo(QStringLiteral("/api/link/%1").arg(index)), 1);
    }
}

TEST_F(CurlTransportChainTest, AHandlerThatAlwaysStartsAnotherDoesNotHoldTheRunLoop) {
    // A scheme the transport does not speak: every transfer fails as soon as
    // libcurl looks at it, so an unbounded chain would never give the run
    // loop back.
    CurlTransport::Request request;
    request.url = "ftp://127.0.0.1/nothing";
    int failed = 0;
    int failedWhenTheLoopRan = -1;
    std::function<void()> next = [&] {
        transport.start(request, [&](const CurlTransport::Response& response) {
            EXPECT_FALSE(response.error.isEmpty());
            if (++failed == 1) {
                // Runs once the run loop gets its turn back.
                QTimer::singleShot(0, [&] { failedWhenTheLoopRan = failed; });
            }
            if (failed < 200) {
                next();
            }
        });
    };
    next();
    ASSERT_TRUE(waitUntil([&] { return failed == 200; }));
    ASSERT_GE(failedWhenTheLoopRan, 0) << "the run loop did not run while the chain went on";
    EXPECT_LT(failedWhenTheLoopRan, 20);
}
