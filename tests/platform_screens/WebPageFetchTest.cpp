/*
 * Tests how WebView loads remote and local pages through the test service that ServiceTest
 * provides, and runs one check on HtmlSanitizer. Each test gives the service canned replies,
 * builds a view, makes an Outcome (or Gatekeeper) its delegate and loads an address. It then polls
 * with waitUntil until the delegate has heard a finish or a failure. Later loads on the same view
 * add to the same counters, so several tests clear failures or compare finished against an
 * expected running total. loadDrippingPage puts MainQueue on its virtual clock, so a load's
 * timeout passes only when a test advances that clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;
using standin::Reply;

namespace {

// Records what the view reports. finished counts each finished load, and failures keeps each error
// in arrival order. Tests clear failures before a load they expect to fail and then read
// failures[0].
class Outcome : public WebViewDelegate {
  public:
    void didFinishLoad(WebView&) override { ++finished; }
    void didFailLoad(WebView&, const PlatformError& error) override { failures.push_back(error); }
    int finished = 0;
    std::vector<PlatformError> failures;
};

// The fixture adds only the dripping-page helper; service() and requestsTo come from ServiceTest.
class WebPageFetchTest : public ServiceTest {
  protected:
    // A view, on the virtual clock, loading a page of a gigabyte that drips
    // in a hundred bytes at a time.
    std::shared_ptr<WebView> loadDrippingPage(Outcome& outcome) {
        // The load timeout is measured on MainQueue's clock. Switching to virtual time lets a test
        // move past it with advance() instead of waiting it out on the wall clock.
        MainQueue::instance().useVirtualTime();
        // The reply totals 2^30 bytes sent in 100-byte chunks, so it keeps arriving for as long as
        // either test that uses it runs.
        service().answer(QStringLiteral("GET"), QStringLiteral("/m/drip"),
                         Reply::streamed(qint64(1) << 30, "<p>慢</p>",
                                         QStringLiteral("application/octet-stream"), 100));
        auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&outcome);
        // The outcome reaches the delegate later, so callers poll for it rather than checking
        // right after this call.
        web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/drip")));
        return web;
    }
};

TEST_F(WebPageFetchTest, PageComesThroughAPlainGetAndAMissingPageFails) {
    service().answer(
        QStringLiteral("GET"), QStringLiteral("/m/users/agreement"),
        Reply::text(QStringLiteral("<html><head><title>用户协议</title></head>"
                                   "<body><a href=\"/m/users/help\">帮助</a></body></html>")
                        .toUtf8(),
                    QStringLiteral("text/html; charset=utf-8")));
    // A 404 reply, which the view is expected to report as a Network failure.
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/gone"),
                     Reply::text("gone", "text/plain", 404));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);

    // The service is registered for the path alone, and the load still finishes, so the query does
    // not affect which reply is matched.
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/users/agreement?code=velamor")));
    // ASSERT rather than EXPECT, so the checks below never read a page that has not finished
    // loading.
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.finished == 1; }));
    EXPECT_EQ(web->title(), QStringLiteral("用户协议"));
    const auto request = service().lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    // A page load sends neither this client header nor a signature.
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-code")));  // no client headers on pages
    EXPECT_FALSE(request.hasSignature);

    // A relative link resolves against the page's own address.
    web->activateLink(QStringLiteral("/m/gone"));
    // The 404 behind the relative link has to arrive as a failure; a finish would leave this wait
    // to time out.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }));
    EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::Network);
    EXPECT_EQ(service().lastRequest().path, QStringLiteral("/m/gone"));
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebPageFetchTest, AFailedPageIsReportedWithoutItsQuery) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/users/push_config/"),
                     Reply::text("gone", "text/plain", 404));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    // The query carries a sid value that the failure description must leave out.
    web->loadRequest(QUrl(service().baseUrl() +
                          QStringLiteral("/m/users/push_config/?payment_type=apple&sid=S3cr3t")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }));
    const QString description = outcome.failures[0].description;
    EXPECT_FALSE(description.contains(QLatin1String("S3cr3t"))) << description.toStdString();
    // The path and the status code must still appear, so the description stays useful without its
    // query.
    EXPECT_TRUE(description.contains(QLatin1String("/m/users/push_config/")));
    EXPECT_TRUE(description.contains(QLatin1String("404")));
}

TEST_F(WebPageFetchTest, ARemotePageCannotLeadToALocalFile) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("private.html"));
    {
        // The file is opened inside its own scope, so QFile closes it and flushes the title before
        // any page refers to it.
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>LOCAL-SECRET</title></head></html>");
    }
    const QString fileAddress = QUrl::fromLocalFile(local).toString();
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/page"),
                     Reply::text(QStringLiteral("<html><head><title>远程</title></head><body>"
                                                "<a href=\"%1\">x</a></body></html>")
                                     .arg(fileAddress)
                                     .toUtf8(),
                                 QStringLiteral("text/html; charset=utf-8")));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/page")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.finished == 1; }));
    // Confirms the remote page really carries the file link before any link is tried.
    ASSERT_EQ(web->links(), QStringList{fileAddress});

    // Four kinds of link are tried: the file address as written, the same address with an
    // upper-case scheme (so the scheme check must ignore case), a qrc resource and a data URL.
    // Each must be refused.
    for (const QString& href :
         {fileAddress, QStringLiteral("FILE://") + local, QStringLiteral("qrc:/x.html"),
          QStringLiteral("data:text/html,x")}) {
        SCOPED_TRACE(href.toStdString());
        outcome.failures.clear();
        web->activateLink(href);
        ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }));
        EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::InvalidArgument);
        // The title is unchanged, so a refused link leaves the current page in place.
        EXPECT_EQ(web->title(), QStringLiteral("远程"));
    }
    // A local page may still lead to another local one.
    web->loadRequest(QUrl::fromLocalFile(local));
    // A total of two counts the remote page's finish plus this local one.
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.finished == 2; }));
    EXPECT_TRUE(WebView::mayFollow(web->address(), fileAddress));
}

// The page is asked for as it is; an answer packed all the same would be
// shown as its packed bytes, so it fails instead of finishing.
TEST_F(WebPageFetchTest, APackedAnswerToAPageAskedForAsItIsFails) {
    // Ten raw bytes sent under a gzip encoding header, which the view must not show as a page.
    Reply packed = Reply::text(QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10),
                               QStringLiteral("text/html"));
    packed.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip")});
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/packed"), packed);
    Reply plain = Reply::text("<p>原样</p>", QStringLiteral("text/html"));
    // The encoding is spelled "Identity" with a capital letter, so it has to match
    // case-insensitively for this page to finish.
    plain.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("Identity")});
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/plain"), plain);
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);

    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/packed")));
    // Waits for either outcome, so a wrong finish shows up in the assertions below instead of as a
    // timeout.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !outcome.failures.empty() || outcome.finished > 0; }));
    // The view asks for the page unencoded.
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("accept-encoding")),
              QStringLiteral("identity"));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::Network);
    EXPECT_TRUE(outcome.failures[0].description.contains(QLatin1String("gzip")))
        << outcome.failures[0].description.toStdString();
    EXPECT_EQ(outcome.finished, 0);
    // No text is kept from the failed page.
    EXPECT_TRUE(web->plainText().isEmpty());

    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/plain")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.finished == 1; }));
    EXPECT_EQ(web->plainText(), QStringLiteral("原样"));
}

// A page without an address (a banner, a bubble) may not lead to a file
// even when its delegate allows every link; only a page from a file may.
TEST_F(WebPageFetchTest, OnlyAPageFromAFileMayLeadToAFile) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("private.html"));
    {
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>LOCAL-SECRET</title></head></html>");
    }
    const QString fileAddress = QUrl::fromLocalFile(local).toString();
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    // Pairs a trace name with the base address given to loadHTMLString.
    struct Page {
        const char* name;
        QUrl base;
    };
    // None of these three bases is a file address: an empty QUrl, about:blank, and an app address.
    const Page pages[] = {{"no address", QUrl()},
                          {"about:blank", QUrl(QStringLiteral("about:blank"))},
                          {"an app address", QUrl(QStringLiteral("yf://100300/1"))}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        web->loadHTMLString(
            QStringLiteral("<title>横幅</title><a href=\"%1\">x</a>").arg(fileAddress), p.base);
        // Runs the main queue's due work before any link is activated.
        MainQueue::instance().runDue();
        for (const QString& href : {fileAddress, QStringLiteral("FILE://") + local}) {
            outcome.failures.clear();
            web->activateLink(href);
            ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }));
            EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::InvalidArgument);
            EXPECT_EQ(web->title(), QStringLiteral("横幅"));
        }
    }
    // Takes a snapshot of the count, so the wait below needs one more finish than the string loads
    // above produced.
    const int finished = outcome.finished;
    // This base is a file in the same directory, so a link to a sibling file may be followed.
    web->loadHTMLString(QStringLiteral("<a href=\"%1\">x</a>").arg(fileAddress),
                        QUrl::fromLocalFile(dir.filePath(QStringLiteral("index.html"))));
    web->activateLink(fileAddress);
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome.finished > finished; }));
    // The file's own title shows that the file was really loaded.
    EXPECT_EQ(web->title(), QStringLiteral("LOCAL-SECRET"));
}

// The inputs are a tag whose removal would join "<scr" and "ipt>", a broken tag carrying an
// attribute, an upper-case tag left open, and a script that is never closed. The check ignores
// case.
TEST(WebViewSanitizing, NoScriptSurvivesEvenWhenARemovalJoinsOneTogether) {
    for (const char* html :
         {"<scr<script>x</script>ipt>alert(1)</script>", "<scr onclick=1ipt>alert(1)</script>",
          "<SCRIPT src=x>", "a<script>b</script>c<script>d"}) {
        SCOPED_TRACE(html);
        EXPECT_FALSE(HtmlSanitizer::sanitize(QString::fromUtf8(html))
                         .html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    }
    // Markup without any script passes through unchanged.
    EXPECT_EQ(HtmlSanitizer::sanitize(QStringLiteral("<p>好</p>")).html,
              QStringLiteral("<p>好</p>"));
}

}  // namespace

namespace {

// Says yes or no to every load and remembers what it was asked.
class Gatekeeper : public Outcome {
  public:
    // Records each address it is asked about, then answers with allow as it stands at that moment,
    // so a test can change the answer between two questions.
    bool shouldStartLoad(WebView&, const WebRequest& request, WebNavigationType) override {
        asked.append(request.address);
        return allow;
    }
    bool allow = true;
    QStringList asked;
};

TEST_F(WebPageFetchTest, ARemotePageLargerThanTheLimitIsRefusedWhileItArrives) {
    // Two gigabytes, sent in chunks without an announced length.
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/huge"),
                     Reply::streamed(qint64(2) * 1024 * 1024 * 1024, "<p>大</p>",
                                     QStringLiteral("application/octet-stream")));
    // One byte over kMaxPageBytes, sent as an ordinary reply. The /m/huge stream, by contrast, has
    // no announced length and can only be measured as it arrives.
    QByteArray announced(WebView::kMaxPageBytes + 1, 'x');
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/announced"),
                     Reply::text(announced, QStringLiteral("application/octet-stream")));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    for (const char* path : {"/m/huge", "/m/announced"}) {
        SCOPED_TRACE(path);
        outcome.failures.clear();
        web->loadRequest(QUrl(service().baseUrl() + QLatin1String(path)));
        // A longer cap than the default, because the streamed page has to arrive up to the limit
        // before it is refused.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }, 60000));
        EXPECT_TRUE(outcome.failures[0].description.contains(QLatin1String("larger than")))
            << outcome.failures[0].description.toStdString();
        EXPECT_FALSE(web->isLoading());
        EXPECT_TRUE(web->plainText().isEmpty());
    }
    EXPECT_EQ(outcome.finished, 0);
}

// An endless page while the main thread is held (a layout, a decode): the
// page is still cut at its limit as its bytes arrive, and what the server
// could send meanwhile stays bounded.
TEST_F(WebPageFetchTest, AnEndlessPageIsCutAtTheLimitWhileTheMainThreadIsHeld) {
    // 2^40 bytes, far beyond any limit.
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/endless"),
                     Reply::streamed(qint64(1) << 40, "<p>无尽</p>", QStringLiteral("text/html")));
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/endless")));
    // Waits until the stream has started, so the sleep below falls inside the transfer.
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().streamedBytes() > 0; }));
    // Blocks this thread for two seconds while the bytes keep coming, so the size limit has to
    // hold while the main thread does not run.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !outcome.failures.empty(); }, 60000));
    EXPECT_TRUE(outcome.failures[0].description.contains(QLatin1String("larger than")))
        << outcome.failures[0].description.toStdString();
    // The service may have sent at most the limit plus 64 MiB (64 << 20 bytes), which bounds what
    // was read while the main thread was held.
    EXPECT_LT(service().streamedBytes(), WebView::kMaxPageBytes + (qint64(64) << 20));
    EXPECT_EQ(outcome.finished, 0);
    EXPECT_FALSE(web->isLoading());
}

// A page that redirects to itself fails once the redirects are spent; it
// never finishes as an empty page.
TEST_F(WebPageFetchTest, ARedirectLoopFails) {
    // A 302 pointing back at its own path, so the redirects never end.
    Reply loop = Reply::text("moved", QStringLiteral("text/plain"), 302);
    loop.headers.append({QByteArrayLiteral("Location"), QByteArrayLiteral("/m/loop")});
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/loop"), loop);
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Outcome outcome;
    web->setDelegate(&outcome);
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/loop")));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !outcome.failures.empty() || outcome.finished > 0; }));
    // Keeps the loop running a little longer, so a late finish or a second failure would be
    // counted.
    testing_support::spin(50);
    EXPECT_EQ(outcome.finished, 0);
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::Network);
    EXPECT_TRUE(outcome.failures[0].description.contains(QLatin1String("redirect")))
        << outcome.failures[0].description.toStdString();
    // The request bound is four times one plus kMaxRedirects.
    EXPECT_LE(requestsTo(QStringLiteral("/m/loop")), 4 * (WebView::kMaxRedirects + 1));
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebPageFetchTest, APageThatDripsInTimesOutOnTheClock) {
    Outcome outcome;
    auto web = loadDrippingPage(outcome);
    // Spins in real time, so some chunks arrive before the clock moves.
    testing_support::spin(300);  // some of it arrives
    // Stops one second short of the timeout, so the load must still be running.
    MainQueue::instance().advance(WebView::kLoadTimeoutSeconds - 1);
    testing_support::spin(50);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(web->isLoading());
    // Another 1.5 seconds puts the clock half a second past kLoadTimeoutSeconds.
    MainQueue::instance().advance(1.5);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // Due work runs on each poll, so the virtual-clock timeout can fire.
        MainQueue::instance().runDue();
        return !outcome.failures.empty();
    }));
    EXPECT_EQ(outcome.failures[0].kind, PlatformError::Kind::Network);
    EXPECT_TRUE(outcome.failures[0].description.contains(QLatin1String("timed out")));
    EXPECT_FALSE(web->isLoading());
}

// A view closed while its page still arrives: the rest of the page and the
// load's clock reach nothing, and its delegate hears no more.
TEST_F(WebPageFetchTest, AViewClosedWhileItsPageArrivesHearsNothingMore) {
    Outcome outcome;
    auto web = loadDrippingPage(outcome);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().streamedBytes() > 0; }));
    // Drops this test's reference to the view while its page is still arriving.
    web.reset();
    testing_support::spin(300);  // more of the page arrives
    // Moves past the timeout and runs due work, so any load timer that was still pending would
    // fire now.
    MainQueue::instance().advance(WebView::kLoadTimeoutSeconds + 1);
    MainQueue::instance().runDue();
    testing_support::spin(50);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.finished, 0);
}

TEST_F(WebPageFetchTest, ARedirectToAnotherHostIsPutToTheDelegateFirst) {
    // The same service port under the name localhost, which counts as another host than baseUrl's
    // but is still answered by the same service.
    const QString otherHost =
        QStringLiteral("http://localhost:%1/m/elsewhere").arg(service().port());
    Reply away = Reply::text("moved", QStringLiteral("text/plain"), 302);
    away.headers.append({QByteArrayLiteral("Location"), otherHost.toUtf8()});
    Reply near = Reply::text("moved", QStringLiteral("text/plain"), 302);
    near.headers.append({QByteArrayLiteral("Location"), QByteArrayLiteral("/m/here")});
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/away"), away);
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/near"), near);
    // Each target's title is its own path, so the title shows where a redirect ended.
    for (const char* path : {"/m/here", "/m/elsewhere"}) {
        service().answer(
            QStringLiteral("GET"), QLatin1String(path),
            Reply::text(QStringLiteral("<title>%1</title>").arg(QLatin1String(path)).toUtf8(),
                        QStringLiteral("text/html")));
    }
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Gatekeeper gate;
    web->setDelegate(&gate);

    // The same host: followed without asking again.
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/near")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return gate.finished == 1; }));
    EXPECT_EQ(web->title(), QStringLiteral("/m/here"));
    // Only the first load was put to the delegate; the redirect on the same host was not.
    EXPECT_EQ(gate.asked.size(), 1);

    // Another host, refused: the page fails and the other host is never
    // reached.
    gate.asked.clear();
    // The first question, about the load's own address, is answered yes. The redirect's question
    // comes after loadRequest returns, when allow is already false.
    gate.allow = true;
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/away")));
    gate.allow = false;
    ASSERT_TRUE(testing_support::waitUntil([&] { return !gate.failures.empty(); }));
    EXPECT_EQ(gate.asked,
              (QStringList{service().baseUrl() + QStringLiteral("/m/away"), otherHost}));
    EXPECT_TRUE(gate.failures[0].description.contains(QLatin1String("refused")));
    // The refused host never received a request.
    EXPECT_EQ(requestsTo(QStringLiteral("/m/elsewhere")), 0);

    // Allowed: it is followed.
    gate.allow = true;
    web->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/m/away")));
    // A total of two includes the earlier finish of /m/near.
    ASSERT_TRUE(testing_support::waitUntil([&] { return gate.finished == 2; }));
    EXPECT_EQ(web->title(), QStringLiteral("/m/elsewhere"));
}

}  // namespace
