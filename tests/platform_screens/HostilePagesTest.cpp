#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ctime>
#include <functional>

#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/WebView.h"

using namespace platform;

namespace {

// This thread's processor time in seconds: what the main thread spends,
// whatever else the machine is busy with.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QString nestedTables(int depth, bool closed) {
    QString html;
    for (int i = 0; i < depth; ++i) {
        html += QStringLiteral("<table border=1><tr><td>%1").arg(i);
    }
    html += QStringLiteral("深处");
    for (int i = 0; closed && i < depth; ++i) {
        html += QStringLiteral("</td></tr></table>");
    }
    return html;
}

QString repeated(const QString& piece, int times) {
    QString html;
    for (int i = 0; i < times; ++i) {
        html += piece;
    }
    return html;
}

// Pages made to hold the rich-text engine for seconds to hours: each is
// bounded in one pass before the engine sees it (the cause), then laid out
// and drawn within a budget of the main thread's own time generous enough
// for a sanitised debug build; the text around the hostile part still shows.
TEST(HostilePagesTest, EachIsBoundedBeforeLayoutAndShownInTime) {
    MainQueue::instance().useVirtualTime();
    using Result = HtmlSanitizer::Result;
    struct Case {
        const char* name;
        QString body;
        std::function<void(const Result&)> cause;
    };
    const int flattened = 24 - HtmlSanitizer::kMaxTableDepth;
    const auto noHugeLength = [](const Result& r) {
        EXPECT_FALSE(r.html.contains(QStringLiteral("99999"))) << r.html.toStdString();
    };
    const Case cases[] = {
        {"24 nested tables", nestedTables(24, true),
         [&](const Result& r) { EXPECT_EQ(r.flattenedTables, flattened); }},
        {"24 nested tables never closed", nestedTables(24, false),
         [&](const Result& r) { EXPECT_EQ(r.flattenedTables, flattened); }},
        {"20,000 hidden elements",
         repeated(QStringLiteral("<i style=\"display:none\">藏</i>"), 20000),
         [](const Result& r) {
             EXPECT_EQ(r.hiddenElements, 20000);
             EXPECT_EQ(r.elements, 2);  // html and body
         }},
        {"50,000 elements", repeated(QStringLiteral("<b>字</b>"), 50000),
         [](const Result& r) {
             EXPECT_EQ(r.elements, HtmlSanitizer::kMaxElements);
             EXPECT_EQ(r.droppedElements, 50000 + 2 - HtmlSanitizer::kMaxElements);
         }},
        {"10,000 nested blocks", repeated(QStringLiteral("<div>层"), 10000),
         [](const Result& r) {
             EXPECT_EQ(r.elements, HtmlSanitizer::kMaxDepth);  // html and body among them
         }},
        // Lengths past the engine's fixed-point range: a table padded or
        // spaced by one is laid out without end, the others wrap round.
        {"a table padded by eleven digits",
         QStringLiteral("<table cellpadding=99999999999><tr><td>格</td></tr></table>"),
         noHugeLength},
        {"a table spaced by eleven digits",
         QStringLiteral("<table cellspacing=99999999999><tr><td>格</td></tr></table>"),
         noHugeLength},
        {"a table with a margin of eleven digits",
         QStringLiteral("<table style=\"margin:99999999999px\"><tr><td>格</td></tr></table>"),
         noHugeLength},
        {"a picture eleven digits tall", QStringLiteral("<img height=99999999999 src=\"a.png\">"),
         noHugeLength},
        {"a line eleven digits high",
         QStringLiteral("<p style=\"line-height:99999999999px\">行</p>"), noHugeLength},
        // Each near miss is judged where it stands: no scan to the next '>'.
        {"200,000 near closings of a style sheet",
         QStringLiteral("<style>") + repeated(QStringLiteral("</styles "), 200000) +
             QStringLiteral("</style>"),
         [](const Result& r) {
             // The sheet ends at the one real closing tag and holds no rule.
             EXPECT_EQ(r.html, QStringLiteral("<html><body>开头结尾</body></html>"));
         }},
        {"100,000 stray closing tags",
         repeated(QStringLiteral("<div>"), 30) + repeated(QStringLiteral("</i>"), 100000),
         [](const Result& r) {
             EXPECT_EQ(r.elements, 32);
             EXPECT_FALSE(r.html.contains(QStringLiteral("</i>")));
         }},
    };
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    QImage canvas(320, 480, QImage::Format_ARGB32_Premultiplied);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = QStringLiteral("<html><body>开头%1结尾</body></html>").arg(c.body);
        const double passStart = threadSeconds();
        const Result bounded = HtmlSanitizer::sanitize(page);
        const double pass = threadSeconds() - passStart;
        EXPECT_LT(pass, 2.0) << "the bounding pass reads the page more than once";
        c.cause(bounded);
        ASSERT_FALSE(HasFailure()) << "left unbounded: the layout would not end";
        const double start = threadSeconds();
        web->loadHTMLString(page);
        MainQueue::instance().runDue();
        EXPECT_GT(web->contentHeight(), 0);
        QPainter painter(&canvas);
        web->draw(painter, web->bounds());
        EXPECT_LT(threadSeconds() - start, 8.0);
        const QString text = web->plainText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("开头"))) << text.left(40).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("结尾")));
        EXPECT_FALSE(text.contains(QStringLiteral("藏")));
    }
}

// What the engine is given: tags written anew, no script, no handler, no
// '<' that could open a tag the pass did not read as one.
TEST(HostilePagesTest, TheSanitisedPageKeepsOrdinaryMarkupAndNothingElse) {
    struct Case {
        const char* html;
        const char* out;
    };
    const Case cases[] = {
        {"<p>好</p>", "<p>好</p>"},
        {"<a href='yf://1' onclick=\"x()\">看</a>", "<a href=\"yf://1\">看</a>"},
        {"<br/><img src=x.png width=20>", "<br/><img src=\"x.png\" width=\"20\">"},
        {"1 < 2 && 3 > 2", "1 &lt; 2 &amp;&amp; 3 > 2"},
        {"<scr<script>x</script>ipt>alert(1)</script>", "&lt;script>alert(1)"},
        {"<!-- <b> -->a<!DOCTYPE html>b", "ab"},
        {"<a href='\"<script>'>t</a>", "<a href=\"&quot;&lt;script&gt;\">t</a>"},
        {"<p title=t id=i lang=zh dir=rtl>t</p>", "<p>t</p>"},
        {"<style>p > b { color: red } P, td.k { COLOR: Red }</style>x",
         "<style>p,td.k{color:red}</style>x"},
        {"<section><x-y a=1>x</x-y></section><iframe src=a>", "x"},
        {"</b>x<i>y", "x<i>y"},
        {"<script:a>x</script:a><script-b>y", "xy"},
        {"<img width=123456 src=a.png><p style='color:#123456;margin:0.00001px'>x",
         "<img width=\"2000\" src=\"a.png\"><p style=\"color:#123456;margin:0px\">x"},
        {"<td colspan=3 rowspan=0 bgcolor=#FFF nowrap>x",
         "<td colspan=\"3\" rowspan=\"1\" bgcolor=\"#fff\">x"},
        {"<b style='float:left;background-image:url(/dev/zero);font-weight:bold;color:red'>x",
         "<b style=\"font-weight:bold;color:red\">x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(HtmlSanitizer::sanitize(QString::fromUtf8(c.html)).html,
                  QString::fromUtf8(c.out));
    }
    // Line breaks, pictures and paragraphs left open do not nest: a long
    // page of them keeps every element.
    const HtmlSanitizer::Result flat = HtmlSanitizer::sanitize(
        repeated(QStringLiteral("<p>段<br><img src=a.png>"), 1000) + QStringLiteral("<b>粗</b>"));
    EXPECT_EQ(flat.droppedElements, 0);
    EXPECT_TRUE(flat.html.endsWith(QStringLiteral("<b>粗</b>")));
    // Blocks left open do: past the depth limit only their text is kept.
    const HtmlSanitizer::Result deep =
        HtmlSanitizer::sanitize(repeated(QStringLiteral("<div>层"), 1000));
    EXPECT_EQ(deep.elements, HtmlSanitizer::kMaxDepth);
    EXPECT_EQ(deep.html.count(QStringLiteral("层")), 1000);
}

// An attribute's value is judged as the engine reads it (its references
// read) and written escaped, so a second pass reads and judges the same
// value: an address at its length limit with characters that are written
// as references is kept twice, not dropped the second time.
TEST(HostilePagesTest, AnAttributeIsJudgedAsTheEngineReadsItAndKeptByASecondPass) {
    const QString atLimit =
        repeated(QStringLiteral("<>\"&"), int(HtmlSanitizer::kMaxAddressChars / 4));
    const QString atLimitWritten =
        repeated(QStringLiteral("&lt;&gt;&quot;&amp;"), int(HtmlSanitizer::kMaxAddressChars / 4));
    struct Case {
        QString html;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("<a href='%1'>t</a>").arg(atLimit),
         QStringLiteral("<a href=\"%1\">t</a>").arg(atLimitWritten)},
        {QStringLiteral("<a href='%1x'>t</a>").arg(atLimit), QStringLiteral("<a>t</a>")},
        {QStringLiteral("<a href='%1'>t</a>").arg(repeated(QStringLiteral("&amp;"), 2048)),
         QStringLiteral("<a href=\"%1\">t</a>").arg(repeated(QStringLiteral("&amp;"), 2048))},
        {QStringLiteral("<a href=\"?a=1&b=2&amp;c=3\">t</a>"),
         QStringLiteral("<a href=\"?a=1&amp;b=2&amp;c=3\">t</a>")},
        {QStringLiteral("<a href=\"&#1;yf://1\">t</a>"), QStringLiteral("<a>t</a>")},
        {QStringLiteral("<font color=\"&#35;FFF\">t</font>"),
         QStringLiteral("<font color=\"#fff\">t</font>")},
        {QStringLiteral("<b style=\"display&#58;none\">藏</b>露"), QStringLiteral("露")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.left(80).toStdString());
        const QString once = HtmlSanitizer::sanitize(c.html).html;
        EXPECT_EQ(once, c.out);
        EXPECT_EQ(HtmlSanitizer::sanitize(once).html, once);
    }
}

// A style sheet ends only at a "</style" that reads as a tag; one never
// closed runs to the end. Either way what is kept is the sheet's rules
// written anew, and a second pass changes nothing, so the engine never
// reads as markup what the pass kept as a sheet.
TEST(HostilePagesTest, AStyleSheetEndsOnlyAtItsClosingTagAndAPassIsItsOwnResult) {
    struct Case {
        const char* html;
        const char* out;
    };
    const Case cases[] = {
        {"<style>p{color:red}</STYLE >x", "<style>p{color:red}</style>x"},
        {"<style>p{color:red}</styles>b{color:red}</style>x", "<style>p{color:red}</style>x"},
        {"<style>p{color:red}</style<b>x</b>", "<style>p{color:red}</style>"},
        {"<style>p{color:red}", "<style>p{color:red}</style>"},
        {"<style>p{}</style>x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const QString once = HtmlSanitizer::sanitize(QString::fromUtf8(c.html)).html;
        EXPECT_EQ(once, QString::fromUtf8(c.out));
        EXPECT_EQ(HtmlSanitizer::sanitize(once).html, once);
    }
}

}  // namespace
