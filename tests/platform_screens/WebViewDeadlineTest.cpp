#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <memory>

#include "ContentGenerator.h"
#include "Core/AppConfig.h"
#include "PageLayout.h"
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
// deadline, and far longer than its plain text: a table of 3,600 cells, one
// step of the engine, which a layout past its deadline still ends.
QString longPage() {
    const QString row = QStringLiteral("<tr>") +
                        QStringLiteral("<td>相识在这里，缘分天注定</td>").repeated(60) +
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

// What laying `kept` out at `width` takes on this thread, once it knows the
// fonts: reading it alone, and reading it and laying it out whole.
struct Costs {
    double reading = 0;
    double whole = 0;
};

Costs costsOf(const QString& kept, double width) {
    PageDocument::Layout layout;
    layout.html = kept;
    layout.font = Font::systemFont(14).qfont().toString();
    layout.width = width;
    PageDocument::layOutCopy(layout);  // the fonts this thread keeps are read
    Costs costs;
    double start = threadCpuSeconds();
    {
        PageDocument read;
        read.setTextWidth(width);
        read.setHtml(kept);
    }
    costs.reading = threadCpuSeconds() - start;
    start = threadCpuSeconds();
    PageDocument::layOutCopy(layout);
    costs.whole = threadCpuSeconds() - start;
    return costs;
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
// layout still runs (the deadline, set from what the layout takes in this
// build, passes inside the table, which the late layout still ends); the
// main queue serves its timers meanwhile, and the layout that comes late
// changes nothing.
TEST_F(WebViewDeadlineTest, APageLaidOutPastItsDeadlineShowsItsPlainTextAndTheLateLayoutIsDropped) {
    const QString page = longPage();
    const HtmlSanitizer::Result kept = HtmlSanitizer::sanitize(page, 320);
    ASSERT_FALSE(kept.budgetCut);
    const Costs costs = costsOf(kept.html, 320);
    const double deadline = costs.reading + (costs.whole - costs.reading) / 4;
    AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                   QString::number(deadline));
    QElapsedTimer wall;
    wall.start();
    web->loadHTMLString(page);
    const qint64 shownAfter = wall.elapsed();
    ASSERT_EQ(OffThreadLayout::running(), 1) << "the layout was done in " << shownAfter << " ms";
    EXPECT_TRUE(web->showsPlainText());
    const QString plain = PlainPage::of(web->html());
    EXPECT_EQ(web->plainText(), plain);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("缘分天注定")));
    // Within the wait's cap on the real clock, and a second for the pass and
    // the plain text.
    EXPECT_LT(shownAfter, qint64(deadline * OffThreadLayout::kWallFactor * 1000) + 1000)
        << "the deadline was " << deadline << " s";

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
    const auto [reading, whole] = costsOf(kept.html, kWidth);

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

// --- Fonts a layout thread knows and this one does not --------------------

constexpr double kPageWidth = 320;

// A letter of each script the engine knows, in three font sizes no other
// page of this process names: fonts no thread has loaded yet (Qt keeps them
// per thread, for as long as the thread lives).
QString pageOfNewFonts(bool oneParagraph) {
    static int nextSize = 30;
    const int first = nextSize;
    nextSize += 3;
    return content_generator::scriptsInSizes(3, oneParagraph, first);
}

// The main thread's own layout of a page is held to this thread's own
// deadline, whatever a layout thread saw: a layout thread with all the time
// it needs lays the page out in time, and this thread, which has never
// drawn the page's fonts (Qt keeps them per thread), lays it out again.
// What this thread spends on the page stays within its deadline and that of
// the plain text, where laying the page out whole here, loading each font
// and script it draws from, costs many times that.
TEST_F(WebViewDeadlineTest, APageInTimeOnALayoutThreadIsLaidOutHereWithinThisThreadsOwnDeadline) {
    constexpr double kDeadline = 0.05;
    AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"), QStringLiteral("600"));
    AppConfig::instance().setValue(QStringLiteral("content/main_layout_seconds"),
                                   QString::number(kDeadline));
    const QString page = pageOfNewFonts(false);
    // What the view does with the page besides laying it out: the pass and
    // the plain-text form.
    double start = threadCpuSeconds();
    PlainPage::of(HtmlSanitizer::sanitize(page, kPageWidth).html);
    const double besides = threadCpuSeconds() - start;
    web = View::make<WebView>(QRectF(0, 0, kPageWidth, 480));
    start = threadCpuSeconds();
    web->loadHTMLString(page);
    const double spent = threadCpuSeconds() - start;
    EXPECT_TRUE(web->showsPlainText());
    EXPECT_LT(spent, 2 * kDeadline + besides + 0.25)
        << "the page took " << spent << " s of this thread against a deadline of " << kDeadline
        << " s, the pass and the plain-text form " << besides << " s";
}

// A late layout of one long paragraph stops at its next step too: on a
// thread new to its fonts, loading them (a font and a script at a time) is
// most of what it costs. The layout thread's time on it (the process's less
// this thread's) stays far below a whole layout of such a paragraph on a
// layout thread new to its fonts (one of other new fonts, given all the time
// it needs).
TEST_F(WebViewDeadlineTest, ALateLayoutOfOneLongParagraphStopsAtItsNextStep) {
    const QString other = HtmlSanitizer::sanitize(pageOfNewFonts(true), kPageWidth).html;
    auto whole = std::make_shared<double>(0);
    OffThreadLayout::Allowance ample(600, 0);
    setDeadline("600");
    ASSERT_TRUE(OffThreadLayout::run(
        [other, whole] { *whole = testing_support::layOutAsAPage(other, kPageWidth); }, ample));
    setDeadline("0.005");
    web = View::make<WebView>(QRectF(0, 0, kPageWidth, 480));
    const double process = processCpuSeconds();
    const double self = threadCpuSeconds();
    web->loadHTMLString(pageOfNewFonts(true));
    ASSERT_TRUE(web->showsPlainText());
    ASSERT_TRUE(testing_support::waitUntil([] { return OffThreadLayout::running() == 0; }, 60000));
    const double layoutThread = (processCpuSeconds() - process) - (threadCpuSeconds() - self);
    EXPECT_LT(layoutThread, *whole / 4)
        << "the layout thread took " << layoutThread
        << " s; a whole layout of such a paragraph takes " << *whole << " s";
}

// Pages that missed their deadline do not keep the next page from its
// layout: four long paragraphs laid out late, on every layout thread, then
// an ordinary page, laid out within the app's own deadline (far more than
// it takes in any build) as it would be alone.
TEST_F(WebViewDeadlineTest, AnOrdinaryPageAfterFourLateOnesIsLaidOut) {
    setDeadline("0.005");
    std::vector<std::shared_ptr<WebView>> late;
    for (int i = 0; i < OffThreadLayout::kThreads; ++i) {
        late.push_back(View::make<WebView>(QRectF(0, 0, kPageWidth, 480)));
        late.back()->loadHTMLString(pageOfNewFonts(true));
        ASSERT_TRUE(late.back()->showsPlainText());
    }
    AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                   QString::number(OffThreadLayout::kDefaultSeconds));
    web->loadHTMLString(kOrdinaryPage);
    EXPECT_FALSE(web->showsPlainText());
    EXPECT_EQ(web->links(), QStringList{QStringLiteral("yf://1")});
}

// The main thread's own layouts take from the allowance the view's screen
// shares among its pages, as the layout threads' do: a page laid out in time
// on a layout thread is shown as its plain text once the screen has spent
// this thread's share.
TEST_F(WebViewDeadlineTest, ThisThreadsLayoutsTakeFromTheScreensAllowance) {
    struct Case {
        const char* name;
        double mainThreadSeconds;
        bool plain;
    };
    for (const Case& c : {Case{"share left", 60, false}, Case{"share spent", 0, true}}) {
        SCOPED_TRACE(c.name);
        web = View::make<WebView>(QRectF(0, 0, kPageWidth, 480));
        web->setLayoutAllowance(
            std::make_shared<OffThreadLayout::Allowance>(60, c.mainThreadSeconds));
        web->loadHTMLString(kOrdinaryPage);
        EXPECT_EQ(web->showsPlainText(), c.plain);
    }
}

}  // namespace
