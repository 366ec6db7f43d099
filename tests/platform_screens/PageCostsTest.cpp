/*
 * Feeds hostile HTML pages through HtmlSanitizer and checks two things: each cost its result
 * reports is held to its limit, and the page stays cheap to load, draw and read as text.
 * expectBoundedAndShown is the shared path. It times the pass, runs the case's checks, stops if
 * any of them failed and checks that the pass is idempotent. It then loads the unsanitised page
 * into a WebView and reads it with WebView::textOfHtml, each under a CPU-time budget. The later
 * tests compare the drawings and shown text of sanitised and unsanitised pages, so that ordinary
 * pages, the app's bundled ones included, come out unchanged.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <functional>

#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/StyleFilter.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"
#include "ViewControllers/Messages/MessageUserController.h"

using namespace platform;
using testing_support::threadCpuMs;

namespace {

using Result = HtmlSanitizer::Result;

QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

// Describes one hostile page: body is placed between the 开头 and 结尾 markers, and cause checks the
// pass's result for the limit this page should hit.
struct Case {
    const char* name;
    QString body;
    std::function<void(const Result&)> cause;
    bool endShown = true;  // false: the page is cut before its end
};

// Each page is first bounded by the pass (its cause asserted, so a page
// left unbounded stops the test before the engine sees it), then laid out
// and drawn in a page and read as a notice question, each within a budget
// of the main thread's own time generous enough for a sanitised debug
// build; the text around the hostile part still shows.
void expectBoundedAndShown(const Case& c) {
    SCOPED_TRACE(c.name);
    // Virtual time on the main queue, together with runDue below, lets the load's queued work run
    // without waiting on a real clock.
    MainQueue::instance().useVirtualTime();
    const QString page = QStringLiteral("<html><body>开头%1结尾</body></html>").arg(c.body);
    // Budgets are in the thread's own CPU time, so waiting and load on other threads do not count
    // against them.
    qint64 start = threadCpuMs();
    const Result bounded = HtmlSanitizer::sanitize(page);
    EXPECT_LT(threadCpuMs() - start, 2000) << "the pass is not linear in the page";
    // total_part_count counts the part results gtest recorded for the running test, which it
    // records for failures. A change across cause therefore means one of its EXPECTs failed, and
    // the ASSERT below turns that into a stop.
    const auto failures = [] {
        return ::testing::UnitTest::GetInstance()
            ->current_test_info()
            ->result()
            ->total_part_count();
    };
    const int before = failures();
    c.cause(bounded);
    ASSERT_EQ(failures(), before) << "left unbounded: the layout would take minutes";
    // Sanitising the pass's own output must give the same text back.
    EXPECT_EQ(HtmlSanitizer::sanitize(bounded.html).html, bounded.html);

    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    start = threadCpuMs();
    // The view is given the raw page, not bounded.html, so the budget measures what the view does
    // with the page as written.
    web->loadHTMLString(page);
    MainQueue::instance().runDue();
    QImage canvas(320, 480, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        web->draw(painter, web->bounds());
    }
    EXPECT_LT(threadCpuMs() - start, 8000);
    EXPECT_GT(web->contentHeight(), 0);
    // No length of the page wraps the engine's fixed-point range round.
    EXPECT_LT(web->contentHeight(), 4e6);
    const QString text = web->plainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("开头"))) << text.left(40).toStdString();
    // Pages cut at a budget lose the trailing 结尾 marker, so endShown states which outcome each
    // case expects. The opening 开头 marker must show in every case.
    EXPECT_EQ(text.contains(QStringLiteral("结尾")), c.endShown);

    start = threadCpuMs();
    // The same page read as plain text must stay within the same budget and be cut the same way.
    const QString question = WebView::textOfHtml(page);
    EXPECT_LT(threadCpuMs() - start, 8000) << "as a notice question";
    EXPECT_EQ(question.contains(QStringLiteral("结尾")), c.endShown);
}

TEST(PageCostsTest, StyleSheetsKeepFewRulesOfSimpleSelectors) {
    const int rules = StyleFilter::kMaxSheetRules;
    const Case cases[] = {
        {"10,000 universal rules over 1,000 elements",
         QStringLiteral("<style>") + repeated(QStringLiteral("*{color:red}"), 10000) +
             QStringLiteral("</style>") + repeated(QStringLiteral("<b>字</b>"), 1000),
         [&](const Result& r) {
             EXPECT_EQ(r.sheetRules, rules);
             EXPECT_EQ(r.html.count(QStringLiteral("*{color:red}")), rules);
         }},
        {"100,000 rules over 9,000 elements",
         QStringLiteral("<style>") + repeated(QStringLiteral("b.x, i { color : red }\n"), 100000) +
             QStringLiteral("</style>") + repeated(QStringLiteral("<b class=x>字</b>"), 9000),
         [&](const Result& r) {
             // Kept rules are written compactly, with the spaces around the comma, colon and
             // braces dropped. That is why the count looks for b.x,i{color:red}.
             EXPECT_EQ(r.sheetRules, rules);
             EXPECT_EQ(r.html.count(QStringLiteral("b.x,i{color:red}")), rules);
         }},
        {"the same rules spread over 1,000 style elements",
         repeated(QStringLiteral("<style>") + repeated(QStringLiteral("p{color:red}"), 100) +
                      QStringLiteral("</style><p>段</p>"),
                  1000),
         [&](const Result& r) {
             EXPECT_EQ(r.sheetRules, rules);
             // Rules from all 1,000 style elements are merged into one, so the cap holds across
             // the whole page rather than per element.
             EXPECT_EQ(r.html.count(QStringLiteral("<style>")), 1);
         }},
        {"rules whose selectors reach across elements",
         QStringLiteral("<style>") +
             repeated(QStringLiteral("p>b{color:red} b:hover{color:red} a[href]{color:red} "
                                     "#x{color:red} p+b{color:red} div div p b{color:red}"),
                      2000) +
             QStringLiteral("</style>") +
             repeated(QStringLiteral("<div><p><b>字</b></p></div>"), 2000),
         [](const Result& r) {
             // Child, pseudo-class, attribute, id, sibling and four-part descendant selectors are
             // all dropped. A sheet left with no rule is removed together with its style element.
             EXPECT_EQ(r.sheetRules, 0);
             EXPECT_FALSE(r.html.contains(QStringLiteral("<style")));
         }},
        // Descendant selectors of a few parts are kept, each charged for
        // the ancestors the engine walks.
        {"descendant rules over 2,000 nested elements",
         QStringLiteral("<style>") + repeated(QStringLiteral("div p b{color:red}"), 2000) +
             QStringLiteral("</style>") +
             repeated(QStringLiteral("<div><p><b>字</b></p></div>"), 2000),
         [&](const Result& r) {
             // Three-part descendant rules are kept up to the cap, while the pass's total cost
             // stays within kMaxCost.
             EXPECT_EQ(r.sheetRules, rules);
             EXPECT_LE(r.cost, HtmlSanitizer::kMaxCost);
         }},
        {"imports, media blocks and comments",
         QStringLiteral("<style>") +
             repeated(QStringLiteral("@import url(/dev/zero); @media screen { b { color: red } } "
                                     "/* b{color:red} */"),
                      5000) +
             QStringLiteral("i{color:blue}</style><i>斜</i>"),
         [](const Result& r) {
             // @import, @media blocks and comments are all dropped. Only the plain i rule is kept,
             // as the sheet's single rule.
             EXPECT_EQ(r.sheetRules, 1);
             EXPECT_TRUE(r.html.contains(QStringLiteral("<style>i{color:blue}</style>")));
         }},
    };
    for (const Case& c : cases) {
        expectBoundedAndShown(c);
    }
}

TEST(PageCostsTest, SpansAndCellsAreHeldToSmallNumbers) {
    // Builds one table row holding the given cell markup repeated cells times.
    const auto row = [](int cells, const char* cell) {
        return QStringLiteral("<tr>") + repeated(QString::fromUtf8(cell), cells) +
               QStringLiteral("</tr>");
    };
    // With each span clamped to kMaxSpan, a row reaches kMaxColumns after kMaxColumns / kMaxSpan
    // cells, and the rest of the row is dropped.
    const int cellsARow = HtmlSanitizer::kMaxColumns / HtmlSanitizer::kMaxSpan;
    // Rows are held to kMaxColumns cells and the table to kMaxCells in all, whether or not cells
    // span and whether or not they are closed. The column cap applies per row, so ten spanning
    // rows keep ten times as many cells.
    const Case cases[] = {
        {"100 cells spanning 9,999 columns in a row",
         QStringLiteral("<table>") + row(100, "<td colspan=9999>格</td>") +
             QStringLiteral("</table>"),
         [&](const Result& r) {
             EXPECT_EQ(r.cells, cellsARow);
             // Each kept cell's span is written back quoted as colspan="8", and the value 9999
             // does not appear in the output.
             EXPECT_EQ(r.html.count(QStringLiteral("colspan=\"8\"")), cellsARow);
             EXPECT_FALSE(r.html.contains(QStringLiteral("9999")));
         }},
        {"10 rows of them",
         QStringLiteral("<table>") + repeated(row(100, "<td colspan=9999>格</td>"), 10) +
             QStringLiteral("</table>"),
         [&](const Result& r) { EXPECT_EQ(r.cells, 10 * cellsARow); }},
        {"cells spanning 9,999 rows down 100 rows",
         QStringLiteral("<table>") + repeated(row(3, "<th rowspan=99999>格</th>"), 100) +
             QStringLiteral("</table>"),
         [](const Result& r) {
             // Row spans do not count towards the column cap: all 3 × 100 = 300 cells are kept,
             // each with its span clamped.
             EXPECT_EQ(r.cells, 300);
             EXPECT_EQ(r.html.count(QStringLiteral("rowspan=\"8\"")), 300);
         }},
        {"a row of 10,000 plain cells",
         QStringLiteral("<table>") + row(10000, "<td>格") + QStringLiteral("</table>"),
         [](const Result& r) { EXPECT_EQ(r.cells, HtmlSanitizer::kMaxColumns); }},
        {"20,000 rows of a cell each",
         QStringLiteral("<table>") + repeated(row(1, "<td>格</td>"), 20000) +
             QStringLiteral("</table>"),
         [](const Result& r) { EXPECT_EQ(r.cells, HtmlSanitizer::kMaxCells); }},
    };
    for (const Case& c : cases) {
        expectBoundedAndShown(c);
    }
}

TEST(PageCostsTest, LongTagNamesCostOneReadingOfThePage) {
    const QString name = repeated(QStringLiteral("x"), 3000);
    const QString hidden = QStringLiteral("<%1 style=\"display:none\">藏").arg(name);
    const QString closing = QStringLiteral("</%1>").arg(name);
    // A closing tag one letter short, followed by a space, does not end the hidden element. Hidden
    // elements nested inside it are counted with it. So each of the first three cases counts
    // exactly one.
    const Case cases[] = {
        {"a hidden element of a 3,000-letter name over 300,000 letters",
         hidden + repeated(QStringLiteral("x"), 300000) + closing,
         [](const Result& r) {
             // Everything up to the matching closing tag, the 300,000 letters included, is dropped
             // with the hidden element.
             EXPECT_EQ(r.hiddenElements, 1);
             EXPECT_FALSE(r.html.contains(QStringLiteral("藏")));
         }},
        {"300 near misses of its closing tag",
         hidden + repeated(QStringLiteral("</") + name.left(2999) + QStringLiteral(" "), 300) +
             closing,
         [](const Result& r) { EXPECT_EQ(r.hiddenElements, 1); }},
        {"1,000 hidden elements of that name closed at the end",
         repeated(hidden, 1000) + repeated(QStringLiteral("x"), 100000) + closing,
         [](const Result& r) { EXPECT_EQ(r.hiddenElements, 1); }},
        {"1,000 unknown elements of that name",
         repeated(QStringLiteral("<%1>字").arg(name), 1000) + repeated(closing, 300),
         [](const Result& r) {
             // Unknown elements are dropped but their text is kept. Their name appears nowhere in
             // the output, so the 300 stray closing tags are gone as well.
             EXPECT_EQ(r.droppedElements, 1000);
             EXPECT_EQ(r.html.count(QStringLiteral("字")), 1000);
             EXPECT_FALSE(r.html.contains(QStringLiteral("xxx")));
         }},
    };
    for (const Case& c : cases) {
        expectBoundedAndShown(c);
    }
}

TEST(PageCostsTest, TallPagesAndLongListsStayWithinTheirBudgets) {
    const double budget = StyleFilter::kMaxHeightSum;
    // tallOnes is how many elements of the clamped length kMaxLength fit in kMaxHeightSum. Beyond
    // that many, a tall element no longer keeps its full height.
    const int tallOnes = int(budget / StyleFilter::kMaxLength);
    const Case cases[] = {
        {"5,000 pictures 9,999 px tall",
         repeated(QStringLiteral("<img src=\"a.png\" height=9999>"), 5000),
         [&](const Result& r) {
             // Pictures beyond the budget are dropped, and the kept ones fill it exactly.
             EXPECT_EQ(r.html.count(QStringLiteral("<img")), tallOnes);
             EXPECT_EQ(r.heightSum, budget);
         }},
        {"5,000 paragraphs of a 9,999 px line",
         repeated(QStringLiteral("<p style=\"line-height:9999px\">行</p>"), 5000),
         [&](const Result& r) {
             // All 5,000 paragraphs stay, but only tallOnes of them keep the clamped line height.
             EXPECT_EQ(r.html.count(QStringLiteral("line-height:2000px")), tallOnes);
             EXPECT_EQ(r.html.count(QStringLiteral("<p")), 5000);
             EXPECT_LE(r.heightSum, budget);
         }},
        {"5,000 blocks with 9,999 px margins and paddings",
         repeated(QStringLiteral("<div style=\"margin:9999px 0;padding-top:9999pt\">块</div>"),
                  5000),
         [&](const Result& r) {
             // Margins and paddings, in px or in pt, draw on the same height budget.
             EXPECT_LE(r.heightSum, budget);
             EXPECT_LE(r.html.count(QStringLiteral("2000px")), tallOnes);
         }},
        {"3,000 cells 9,999 px tall",
         QStringLiteral("<table>") +
             repeated(QStringLiteral("<tr><td height=9999>格</td></tr>"), 3000) +
             QStringLiteral("</table>"),
         [&](const Result& r) {
             // Cell heights are clamped like picture heights and kept on tallOnes cells.
             EXPECT_EQ(r.html.count(QStringLiteral("height=\"2000\"")), tallOnes);
         }},
        // 7,000 paragraphs 300 px apart lay out two million pixels tall: the
        // page is cut at the height budget.
        {"a sheet rule of 9,999 px over 7,000 paragraphs",
         QStringLiteral("<style>p{margin-top:9999px;line-height:9999px}</style>") +
             repeated(QStringLiteral("<p>行</p>"), 7000),
         [](const Result& r) {
             // Lengths inside a sheet rule are clamped to kMaxSheetLength rather than kMaxLength.
             // The rule still runs the page into the height budget.
             const double most = StyleFilter::kMaxSheetLength;
             EXPECT_TRUE(
                 r.html.contains(QStringLiteral("p{margin-top:%1px;line-height:%1px}").arg(most)));
             EXPECT_TRUE(r.budgetCut);
         },
         false},
        {"a list of 50,000 items",
         QStringLiteral("<ol>") + repeated(QStringLiteral("<li>项"), 50000) +
             QStringLiteral("</ol>"),
         [](const Result& r) {
             // Items beyond kMaxListItems are dropped, both from the count and from the written
             // list.
             EXPECT_EQ(r.listItems, HtmlSanitizer::kMaxListItems);
             EXPECT_EQ(r.html.count(QStringLiteral("<li>")), HtmlSanitizer::kMaxListItems);
         }},
        {"20,000 links", repeated(QStringLiteral("<a href=\"yf://1\">链</a>"), 20000),
         [](const Result& r) { EXPECT_EQ(r.links, HtmlSanitizer::kMaxLinks); }},
    };
    for (const Case& c : cases) {
        expectBoundedAndShown(c);
    }
}

TEST(PageCostsTest, ThePagesTextIsWrittenInItsBoundedForm) {
    QString marks = QStringLiteral("a");
    // One base letter followed by a million copies of the combining mark U+0301.
    marks += QString(1000000, QChar(0x0301));
    QString mixed;
    // 500,000 pairs of one Latin and one Hebrew letter make a million letters in alternating
    // directions.
    for (int i = 0; i < 500000; ++i) {
        mixed += QStringLiteral("a\u05d0");
    }
    // Counts the breaks the pass inserted into long runs of text.
    const auto breaks = [](const Result& r) { return int(r.html.count(TextRuns::kBreak)); };
    const Case cases[] = {
        // A word too long for its line is broken anywhere: each letter may
        // take a line, so the page is cut at the height budget.
        {"a word of 150,000 letters", repeated(QStringLiteral("a"), 150000),
         [&](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             // There must be at least one break for each kMaxRunLength letters kept, counted on
             // the sanitised output.
             EXPECT_GE(breaks(r), int(r.html.count(u'a')) / TextRuns::kMaxRunLength);
         },
         false},
        {"a word of 150,000 letters in 30,000 bold pieces",
         repeated(QStringLiteral("<b>aaaaa</b>"), 30000),
         [&](const Result& r) {
             // Runs are counted across element boundaries: five-letter bold pieces still add up to
             // a long run that needs breaks.
             EXPECT_GE(breaks(r), int(r.html.count(u'a')) / TextRuns::kMaxRunLength);
         },
         false},
        {"a letter with a million marks", marks,
         [](const Result& r) {
             // Marks beyond kMaxCombiningMarks are dropped, leaving a page of under 100
             // characters.
             EXPECT_LE(TextRuns::mostCombiningMarks(r.html), TextRuns::kMaxCombiningMarks);
             EXPECT_LT(r.html.size(), 100);
         }},
        {"300,000 stray '<'", repeated(QStringLiteral("<"), 300000),
         [&](const Result& r) {
             EXPECT_TRUE(r.textCut);
             // Each stray '<' is written as &lt;, and the breaks are counted per kMaxRunLength of
             // those escapes.
             EXPECT_GE(breaks(r),
                       int(r.html.count(QStringLiteral("&lt;"))) / TextRuns::kMaxRunLength);
         },
         false},
        {"99,000 colour emoji", QStringLiteral("\U0001F600").repeated(99000),
         [](const Result& r) {
             EXPECT_TRUE(r.textCut);
             // Both the pass's own emoji count and a recount of its output stop at
             // kMaxColourEmoji.
             EXPECT_EQ(r.colourEmoji, HtmlSanitizer::kMaxColourEmoji);
             EXPECT_EQ(TextRuns::colourEmoji(r.html), HtmlSanitizer::kMaxColourEmoji);
         },
         false},
        {"a million alternating Latin and Hebrew letters", mixed,
         [](const Result& r) {
             EXPECT_TRUE(r.textCut);
             // Text in mixed directions is cut on length like any other: the written page, markup
             // included, stays under kMaxCharacters plus 2,000.
             EXPECT_LT(r.html.size(), HtmlSanitizer::kMaxCharacters + 2000);
         },
         false},
    };
    for (const Case& c : cases) {
        expectBoundedAndShown(c);
    }
}

// The same page drawn as the engine draws it unfiltered and as the pass
// writes it: the app's own pages look exactly the same.
QImage drawn(const QString& html) {
    // Both sides of each comparison get the same guarded document, font, margin and width. The
    // fixed 600 px canvas means only the top of a page is compared.
    const std::unique_ptr<QTextDocument> document = WebView::guardedDocument();
    document->setDefaultFont(Font::systemFont(14).qfont());
    document->setDocumentMargin(8);
    document->setTextWidth(320);
    document->setHtml(html);
    QImage image(320, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    document->drawContents(&painter, QRectF(0, 0, 320, 600));
    return image;
}

TEST(PageCostsTest, TheAppsOwnPagesLookAsTheyDidUnfiltered) {
    const QString banner =
        Bundle::readText(QStringLiteral("_notify_top"), QStringLiteral("html")).text;
    const QString details =
        Bundle::readText(QStringLiteral("user_details_infomation"), QStringLiteral("html")).text;
    ASSERT_FALSE(banner.isEmpty());
    ASSERT_FALSE(details.isEmpty());
    QString filled = details;
    // Each %@ in turn is replaced with a distinct numbered text, until none is left, so no two
    // placeholders are filled alike.
    for (int i = 0; filled.contains(QStringLiteral("%@")); ++i) {
        filled.replace(filled.indexOf(QStringLiteral("%@")), 2, QStringLiteral("资料%1").arg(i));
    }
    struct Page {
        const char* name;
        QString html;
        // How many sheet rules the pass should keep from this page.
        int rules;
    };
    const Page pages[] = {
        // The engine knows no "display: none": the pass has always left
        // the banner's hidden close link out.
        {"banner",
         QString(banner)
             .remove(QRegularExpression(QStringLiteral("<a style=\"display:none\".*</a>")))
             .replace(QStringLiteral("%@"),
                      QStringLiteral("<li><a href=\"yf://0\">有人看过你</a></li>"
                                     "<li><a href=\"yf://1\">新消息</a></li>")),
         4},
        {"member details", filled, 6},
        {"notice question",
         QStringLiteral("<p>你喜欢<b>什么</b>样的<font color=\"#DF214F\">约会</font>？</p>"), 0},
        // The assistant's bubble: the engine reads no font size without a
        // unit, so the bubble keeps the page's own.
        {"assistant bubble",
         QString(MessageUserController::bubbleTemplate(false, 15))
             .replace(QStringLiteral("%@"), QStringLiteral("您好，有什么可以帮您？")),
         1},
        {"floating picture, background shorthand, sized rule, descendant rule, line factor",
         QStringLiteral(
             "<style>.box p{color:#DF214F}</style><div class=box><p><img "
             "src=\"a.png\" width=40 height=40 align=left>图文环绕的一段文字，"
             "再长一些好看出环绕。</p></div><p style=\"background: #FFF3F6\">背景"
             "</p><hr size=4 color=#DF214F width=50%><p style=\"line-height:1.5\">行高一点五倍的"
             "一段文字，长到折成两行以上才看得出行距。</p>"),
         1},
        {"help page",
         QStringLiteral("<html><head><meta charset=\"utf-8\"><title>帮助</title></head><body>"
                        "<h3>常见问题</h3><p>如何修改资料？</p><p><a href=\"/m/help/2\">更多"
                        "</a></p><ul><li>一</li><li>二</li></ul><hr><table border=1 "
                        "cellpadding=4 width=100%><tr><td colspan=2 align=center>表</td></tr>"
                        "</table></body></html>"),
         0},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const Result r = HtmlSanitizer::sanitize(p.html);
        EXPECT_EQ(r.sheetRules, p.rules);
        // In these pages only meta elements are to be dropped, one for each <meta in the source.
        EXPECT_EQ(r.droppedElements, p.html.count(QStringLiteral("<meta")));
        // QImage equality compares every pixel, so the sanitised page must draw exactly as the
        // original does.
        EXPECT_TRUE(drawn(r.html) == drawn(p.html));
    }
}

// The text of a page as the engine shows it, without the breaks the pass
// puts into long runs.
QString shownText(const QString& html) {
    const std::unique_ptr<QTextDocument> document = WebView::guardedDocument();
    document->setHtml(html);
    return document->toPlainText().remove(TextRuns::kBreak);
}

QString inBody(const QString& body) {
    return QStringLiteral("<html><body>开头%1结尾</body></html>").arg(body);
}

// Each character written as a decimal reference, as servers that escape
// everything past ASCII write it.
QString asReferences(const QString& text) {
    // Walks UTF-16 units and writes each one as &#N; in decimal. The texts passed here all lie in
    // the Basic Multilingual Plane.
    QString written;
    for (const QChar c : text) {
        written += QStringLiteral("&#%1;").arg(int(c.unicode()));
    }
    return written;
}

// Runs, marks and length are counted on the characters the page shows, not
// on how it writes them: a break never falls inside a reference, and a
// reference counts one character.
TEST(PageCostsTest, TheTextIsCountedAsTheCharactersItShows) {
    const QString sentence = QStringLiteral("另外，我们周末一起去看电影吧，好吗？").repeated(100);
    const QString address =
        QStringLiteral("http://m.example.cn/a") + QStringLiteral("&amp;b").repeated(60);
    // Builds a check that the sanitised page shows the same text as the unfiltered one and was not
    // cut. The expected text is worked out once, up front.
    const auto showsAsUnfiltered = [](const QString& body) {
        const QString expected = shownText(inBody(body));
        return [expected](const Result& r) {
            const QString shown = shownText(r.html);
            EXPECT_EQ(shown, expected) << shown.left(80).toStdString();
            EXPECT_FALSE(r.textCut);
        };
    };
    const Case cases[] = {
        {"a Chinese sentence written as references", asReferences(sentence),
         showsAsUnfiltered(asReferences(sentence))},
        {"40 non-breaking spaces",
         QStringLiteral("a") + QStringLiteral("&nbsp;").repeated(40) + "b",
         showsAsUnfiltered(QStringLiteral("a") + QStringLiteral("&nbsp;").repeated(40) + "b")},
        {"an address with 60 '&amp;'", address, showsAsUnfiltered(address)},
        {"a letter with 1,000 marks written as references",
         QStringLiteral("a") + QStringLiteral("&#769;").repeated(1000),
         [](const Result& r) {
             // Marks written as references are capped like raw ones, counted on the shown text.
             EXPECT_LE(TextRuns::mostCombiningMarks(shownText(r.html)),
                       TextRuns::kMaxCombiningMarks);
         }},
        {"250,000 ideographs written as references", QStringLiteral("&#x4E00;").repeated(250000),
         [](const Result& r) {
             // As many as the height budget holds, a line each (of the
             // page's font, its ascent and descent rounded up: 27 px at
             // most); counted as written (eight letters each) far fewer
             // would be kept.
             EXPECT_TRUE(r.textCut);
             const QString shown = shownText(r.html);
             EXPECT_GE(shown.count(QChar(0x4E00)), HtmlSanitizer::kMaxEstimatedHeight / 27);
             EXPECT_LE(shown.size(), HtmlSanitizer::kMaxCharacters + 1);
         },
         false},
    };
    for (const Case& c : cases) {
        expectBoundedAndShown(c);
    }
}

TEST(PageCostsTest, AnOrdinaryPageWrittenWithReferencesKeepsItsPlainText) {
    // The page mixes decimal and hex references (lower- and upper-case x), named entities, an
    // unknown entity and a bare ampersand in AT&T.
    const QString page =
        QStringLiteral("<html><head><title>&#24110;&#21161;</title></head><body><h3>") +
        asReferences(QStringLiteral("常见问题")) + QStringLiteral("</h3><p>") +
        asReferences(QStringLiteral("如何修改资料？请在个人中心点击编辑，然后保存。").repeated(4)) +
        QStringLiteral(
            "</p><p>Tom &amp; Jerry &lt;3 &quot;hi&quot; &copy; 2024&nbsp;&nbsp;"
            "&mdash; &#x4F60;&#X597D;&#150; AT&T &unknown; 5 &gt; 3 &#128512;</p>"
            "<p><a href=\"/m/help?a=1&amp;b=2\">&#26356;&#22810;</a></p>"
            "</body></html>");
    const Result r = HtmlSanitizer::sanitize(page);
    EXPECT_EQ(shownText(r.html), shownText(page));
    // No reference may be escaped twice: if the pass had written a reference out as text, the
    // shown text would contain &#.
    EXPECT_FALSE(shownText(r.html).contains(QStringLiteral("&#")));
    EXPECT_EQ(HtmlSanitizer::sanitize(r.html).html, r.html);
    EXPECT_TRUE(drawn(r.html) == drawn(page));
}

}  // namespace
