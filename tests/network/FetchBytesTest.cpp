/*
 * Tests ApiSessionClient::fetchBytes against the test service. fetch() starts one fetch, records
 * every completion and progress call, waits for the first completion and then spins a little
 * longer so that a duplicate would be counted. The cases check three things: which answers are
 * accepted, which addresses are refused before any request goes out, and where the size limit
 * falls.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "Core/AppConfig.h"
#include "Network/ApiSessionClient.h"
#include "TestSupport.h"

using standin::Reply;
using testing_support::waitUntil;

namespace {

// One fetch's outcome. onMainThread starts true and is cleared by any completion that runs on
// another thread.
struct Fetched {
    int calls = 0;
    bool onMainThread = true;
    QByteArray body;
    std::optional<ApiError> error;
    QList<qint64> progress;
};

class FetchBytesTest : public ServiceTest {
  protected:
    Fetched fetch(const QString& address, qint64 maxBytes = ApiSessionClient::kDefaultFetchLimit) {
        Fetched f;
        ApiSessionClient::fetchBytes(
            address,
            [&f](QByteArray body, int, std::optional<ApiError> error) {
                ++f.calls;
                f.onMainThread = f.onMainThread &&
                                 QThread::currentThread() == QCoreApplication::instance()->thread();
                f.body = std::move(body);
                f.error = std::move(error);
            },
            [&f](qint64 received, qint64) { f.progress.append(received); }, maxBytes);
        EXPECT_TRUE(waitUntil([&] { return f.calls > 0; }));
        testing_support::spin(30);  // a second completion would come now
        return f;
    }
    QString url(const QString& path) { return service().baseUrl() + path; }
};

// The reply bodies are all the same 3000 bytes. Only the status code decides success, so a 302
// fails rather than being followed.
TEST_F(FetchBytesTest, TakesAny2xxAnswerWhateverItsTypeAndCompletesOnceOnTheMainThread) {
    const QByteArray bytes(3000, 'x');
    struct Case {
        const char* name;
        Reply reply;
        bool ok;
    } cases[] = {
        {"png", Reply::text(bytes, QStringLiteral("image/png")), true},
        {"octet stream", Reply::text(bytes, QStringLiteral("application/octet-stream")), true},
        {"not found", Reply::text(bytes, QStringLiteral("image/png"), 404), false},
        {"redirect", Reply::text(bytes, QStringLiteral("text/html"), 302), false},
        {"dropped", Reply::dropped(), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/files/%1.bin").arg(n++);
        service().answer(QStringLiteral("GET"), path, c.reply);
        const Fetched f = fetch(url(path));
        EXPECT_EQ(f.calls, 1);
        EXPECT_TRUE(f.onMainThread);
        EXPECT_EQ(!f.error.has_value(), c.ok);
        // Failed fetches must hand over an empty body, even when the server sent the 3000 bytes.
        EXPECT_EQ(f.body, c.ok ? bytes : QByteArray());
        if (c.ok) {
            ASSERT_FALSE(f.progress.isEmpty());
            EXPECT_EQ(f.progress.last(), bytes.size());
        }
    }
}

TEST_F(FetchBytesTest, RefusesOtherSchemesAndBodiesOverTheLimit) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/big.bin"),
                     Reply::text(QByteArray(5000, 'y'), QStringLiteral("image/jpeg")));
    for (const QString& address : {QStringLiteral("file:///etc/hosts"),
                                   QStringLiteral("ftp://127.0.0.1/a.png"), QString()}) {
        SCOPED_TRACE(address.toStdString());
        const Fetched f = fetch(address);
        EXPECT_EQ(f.calls, 1);
        EXPECT_TRUE(f.error.has_value());
    }
    // Zero requests shows that all three addresses, the empty one included, were refused without
    // touching the network.
    EXPECT_EQ(service().requestCount(), 0);

    // The limit is inclusive: the 5000-byte body fails with a limit of 4999, with an empty body,
    // and succeeds with a limit of exactly 5000.
    Fetched f = fetch(url(QStringLiteral("/big.bin")), 4999);
    EXPECT_EQ(f.calls, 1);
    ASSERT_TRUE(f.error.has_value());
    EXPECT_TRUE(f.body.isEmpty());
    f = fetch(url(QStringLiteral("/big.bin")), 5000);
    EXPECT_FALSE(f.error.has_value());
    EXPECT_EQ(f.body.size(), 5000);
}

}  // namespace
