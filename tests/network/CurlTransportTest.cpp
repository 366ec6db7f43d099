#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "EventDeliveries.h"
#include "Network/CurlTransport.h"
#include "ProcFigures.h"
#include "TestSupport.h"
#include "http/CurlEngine.h"

using standin::Reply;
using testing_support::EventDeliveries;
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

    // The stand-in keeps its connections open, as a real server does, and
    // answers `method` under /api/ with success.
    void serveOnKeptConnections(const QString& method) {
        service().stop();
        service().setKeepAlive(true);
        ASSERT_TRUE(service().start());
        service().answer(method, QStringLiteral("/api/*"), Reply::json(R"({"error":0})"));
    }
};

// The write calls this thread has made, or -1 when the system does not say.
// The run loop writes to wake itself: once for each socket notifier turned
// on or off, for one.
qint64 writesOfThisThread() {
    return testing_support::procFigure(QStringLiteral("/proc/thread-self/io"), "syscw:");
}

}  // namespace

TEST_F(CurlTransportChainTest, EachLinkOfAChainReachesTheServerOnceAndIsAnsweredOnce) {
    serveOnKeptConnections(QStringLiteral("*"));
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

TEST_F(CurlTransportChainTest, AChainOfReadsOnAKeptConnectionNeedsNoTimer) {
    serveOnKeptConnections(QStringLiteral("GET"));
    constexpr int kLinks = 20;
    int answered = 0;
    // Counted from the first answer on, once the connection is up: each
    // later link goes out from its predecessor's handler and comes back
    // through the socket alone.
    std::optional<EventDeliveries> wakeUps;
    std::function<void(int)> link = [&](int index) {
        transport.start(get(QStringLiteral("/api/link/%1").arg(index)),
                        [&, index](const CurlTransport::Response& response) {
                            EXPECT_EQ(response.status, 200) << index;
                            ++answered;
                            if (!wakeUps) {
                                wakeUps.emplace(QEvent::Timer);
                            }
                            if (index + 1 < kLinks) {
                                link(index + 1);
                            }
                        });
    };
    link(0);
    ASSERT_TRUE(waitUntil([&] { return answered == kLinks; }));
    // A timer left armed by each start fires once per link. libcurl may
    // still arm one of its own now and then on a loaded machine.
    EXPECT_LT(wakeUps->count(), kLinks / 4);
}

namespace {

// Bursts of reads started together, each on a connection of its own.
class CurlTransportBurstTest : public CurlTransportChainTest {
  protected:
    static constexpr int kBurst = 24;

    void SetUp() override {
        CurlTransportChainTest::SetUp();
        serveOnKeptConnections(QStringLiteral("GET"));
    }

    // The client's ports of a burst's requests: one per connection it took.
    std::set<int> burst(const QString& name) {
        service().clearRequests();
        int answered = 0;
        for (int index = 0; index < kBurst; ++index) {
            transport.start(get(QStringLiteral("/api/%1/%2").arg(name).arg(index)),
                            [&](const CurlTransport::Response& response) {
                                EXPECT_EQ(response.status, 200);
                                ++answered;
                            });
        }
        EXPECT_TRUE(waitUntil([&] { return answered == kBurst; }));
        std::set<int> ports;
        for (const standin::RecordedRequest& request : service().requests()) {
            ports.insert(request.clientPort);
        }
        return ports;
    }
};

}  // namespace

TEST_F(CurlTransportBurstTest, ABurstThatDrainsLeavesItsConnectionsToTheNext) {
    const std::set<int> first = burst(QStringLiteral("first"));
    const std::set<int> second = burst(QStringLiteral("second"));
    ASSERT_GT(first.size(), 1U) << "the burst went out over one connection";
    std::vector<int> opened;
    std::set_difference(second.begin(), second.end(), first.begin(), first.end(),
                        std::back_inserter(opened));
    EXPECT_TRUE(opened.empty()) << opened.size() << " connections opened again";
}

TEST_F(CurlTransportBurstTest, ABurstSoonAfterAnotherFindsItsConnectionsWatched) {
    ASSERT_GT(burst(QStringLiteral("first")).size(), 1U);
    const qint64 before = writesOfThisThread();
    ASSERT_GE(before, 0) << "the system counts no writes of a thread";
    burst(QStringLiteral("second"));
    // Turning each connection's notifier off after the first burst and on
    // again for the second would make two writes per connection.
    EXPECT_LT(writesOfThisThread() - before, kBurst / 4);
}

TEST_F(CurlTransportBurstTest, AnIdleTransportDoesNotWatchItsKeptConnections) {
    ASSERT_GT(burst(QStringLiteral("only")).size(), 1U);
    testing_support::spin(CurlEngine::kIdleWatchMs + 100);
    // The server closes every kept connection: a watched one would wake the
    // run loop to say so.
    const EventDeliveries wakeUps(QEvent::SockAct);
    service().stop();
    testing_support::spin(300);
    EXPECT_EQ(wakeUps.count(), 0);
}
