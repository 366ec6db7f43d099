#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <memory>

#include "Core/AppConfig.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Content/PageDocument.h"
#include "Platform/Content/PlainPage.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;

namespace {

double processCpuSeconds() {
    return double(testing_support::processCpuMs()) / 1000;
}

double threadCpuSeconds() {
    return double(testing_support::threadCpuMs()) / 1000;
}

class FinishCount : public WebViewDelegate {
  public:
    void didFinishLoad(WebView&) override { ++finished; }
    int finished = 0;
};

void setDeadline(const char* seconds) {
    AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                   QString::fromLatin1(seconds));
}

// A page within the pass's budget whose layout takes many times a short
// deadline, and far longer than its plain text: a table of 3,600 cells.
QString longPage() {
    const QString row = QStringLiteral("<tr>") + QStringLiteral("<td>相识</td>").repeated(60) +
                        QStringLiteral("</tr>");
    return QStringLiteral("<p>缘分天注定</p><table>") + row.repeated(60) +
           QStringLiteral("</table>");
}

const QString kOrdinaryPage = QStringLiteral(
    "<h3>缘分</h3><p>有人<b>看过</b>你</p><ul><li><a href=\"yf://1\">打开第一条</a></li></ul>");

QString dataPng(const QSize& size) {
    return QStringLiteral("data:image/png;base64,") +
           QString::fromLatin1(testing_support::solidPng(size, Qt::red).toBase64());
}

class WebViewDeadlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        web = View::make<WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&delegate);
    }
    void TearDown() override {
        EXPECT_TRUE(
            testing_support::waitUntil([] { return OffThreadLayout::running() == 0; }, 60000));
    }

    std::shared_ptr<WebView> web;
    FinishCount delegate;
};

// The page is shown as plain text as soon as its deadline passes, while its
// layout still runs; the main queue serves its timers meanwhile, and the
// layout that comes late changes nothing.
TEST_F(WebViewDeadlineTest, APageLaidOutPastItsDeadlineShowsItsPlainTextAndTheLateLayoutIsDropped) {
    setDeadline("0.005");
    const QString page = longPage();
    ASSERT_FALSE(HtmlSanitizer::sanitize(page, 320).budgetCut);
    QElapsedTimer wall;
    wall.start();
    web->loadHTMLString(page);
    const qint64 shownAfter = wall.elapsed();
    ASSERT_EQ(OffThreadLayout::running(), 1) << "the layout was done in " << shownAfter << " ms";
    EXPECT_TRUE(web->showsPlainText());
    const QString plain = PlainPage::of(web->html());
    EXPECT_EQ(web->plainText(), plain);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("缘分天注定")));
    EXPECT_LT(shownAfter, 1000);

    auto ticksWhileLayingOut = std::make_shared<int>(0);
    const std::shared_ptr<Timer> timer = Timer::scheduled(
        0.002, true,
        [ticksWhileLayingOut](Timer&) { *ticksWhileLayingOut += OffThreadLayout::running(); });
    ASSERT_TRUE(testing_support::waitUntil([] { return OffThreadLayout::running() == 0; }, 60000));
    timer->invalidate();
    testing_support::spin(50);
    EXPECT_GT(*ticksWhileLayingOut, 0);
    EXPECT_TRUE(web->showsPlainText());
    EXPECT_EQ(web->plainText(), plain);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(WebViewDeadlineTest, APageLaidOutInTimeShowsAsBefore) {
    web->loadHTMLString(kOrdinaryPage);
    EXPECT_FALSE(web->showsPlainText());
    EXPECT_EQ(web->links(), QStringList{QStringLiteral("yf://1")});
    EXPECT_TRUE(testing_support::waitUntil([&] { return delegate.finished == 1; }));

    // Its pictures too: laid out again with them, in time.
    web->loadHTMLString(QStringLiteral("<p>图</p><img src=\"%1\">").arg(dataPng(QSize(10, 150))));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !web->isLoading(); }));
    EXPECT_FALSE(web->showsPlainText());
    EXPECT_GT(web->contentHeight(), 150);
}

// Every later layout of a page shown in time is held to the deadline too:
// the page at a new width, and the page with its pictures.
TEST_F(WebViewDeadlineTest, ALaterLayoutPastItsDeadlineShowsThePlainText) {
    struct Case {
        const char* name;
        QString page;
        std::function<void(WebView&)> then;
    };
    const QString text = QStringLiteral("<p>") + QStringLiteral("缘分天注定。").repeated(300);
    const Case cases[] = {
        {"a new width", text, [](WebView& view) { view.setFrame(QRectF(0, 0, 200, 480)); }},
        {"its pictures arrive", text + QStringLiteral("<img src=\"%1\">").arg(dataPng(QSize(8, 8))),
         [](WebView& view) {
             ASSERT_TRUE(testing_support::waitUntil([&] { return !view.isLoading(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDeadline("0.25");
        web = View::make<WebView>(QRectF(0, 0, 320, 480));
        web->loadHTMLString(c.page);
        ASSERT_FALSE(web->showsPlainText());
        setDeadline("0.000001");
        c.then(*web);
        EXPECT_TRUE(web->showsPlainText());
        EXPECT_TRUE(web->plainText().startsWith(QStringLiteral("缘分天注定")));
        ASSERT_TRUE(
            testing_support::waitUntil([] { return OffThreadLayout::running() == 0; }, 60000));
    }
}

// A late layout stops at its next block instead of running to the end of
// the page. The page's text is read whole before its blocks are laid out,
// and that reading cannot be cut: what the layout thread spends on the page
// (the process's time less this thread's) stays nearer the reading alone
// than the whole layout, both timed on this thread in the same run.
TEST_F(WebViewDeadlineTest, ALateLayoutOfALongPageStopsAtItsNextBlock) {
    const QString page =
        (QStringLiteral("<p>") + QStringLiteral("缘分天注定，有人看过你。").repeated(4) +
         QStringLiteral("</p>"))
            .repeated(1500);
    // Narrow, so that the lines laid out outweigh the text read.
    constexpr double kWidth = 60;
    const HtmlSanitizer::Result kept = HtmlSanitizer::sanitize(page, kWidth);
    ASSERT_FALSE(kept.budgetCut);
    PageDocument::Layout layout;
    layout.html = kept.html;
    layout.font = Font::systemFont(14).qfont().toString();
    layout.width = kWidth;
    PageDocument::layOutCopy(layout);  // the fonts this thread keeps are read
    double start = threadCpuSeconds();
    {
        PageDocument read;
        read.setTextWidth(kWidth);
        read.setHtml(kept.html);
    }
    const double reading = threadCpuSeconds() - start;
    start = threadCpuSeconds();
    PageDocument::layOutCopy(layout);
    const double whole = threadCpuSeconds() - start;

    setDeadline("0.005");
    web = View::make<WebView>(QRectF(0, 0, kWidth, 480));
    const double process = processCpuSeconds();
    const double self = threadCpuSeconds();
    web->loadHTMLString(page);
    ASSERT_TRUE(web->showsPlainText());
    ASSERT_TRUE(testing_support::waitUntil([] { return OffThreadLayout::running() == 0; }, 60000));
    const double layoutThread = (processCpuSeconds() - process) - (threadCpuSeconds() - self);
    EXPECT_LT(layoutThread, (reading + whole) / 2)
        << "the layout thread took " << layoutThread << " s; reading the page takes " << reading
        << " s, its whole layout " << whole << " s";
}

}  // namespace
