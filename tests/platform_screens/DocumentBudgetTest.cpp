#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

#include "ColourGlyphs.h"
#include "ContentGenerator.h"
#include "PageLayout.h"
#include "Platform/Content/ContentRules.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;
using testing_support::threadCpuMs;

namespace {

using Result = HtmlSanitizer::Result;

QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

// A "data:" PNG of `width` × `height`, with `seed` in its first pixel so
// that each seed is a distinct picture.
QString dataPng(int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(seed & 0xff, (seed >> 8) & 0xff, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString nestedTables(int depth, const QString& inside) {
    QString html;
    for (int i = 0; i < depth; ++i) {
        html += QStringLiteral("<table><tr><td>");
    }
    html += inside;
    for (int i = 0; i < depth; ++i) {
        html += QStringLiteral("</td></tr></table>");
    }
    return html;
}

// A tree of tables `depth` levels deep, `cells` cells a table.
QString tableTree(int depth, int cells) {
    if (depth == 0) {
        return QStringLiteral("叶");
    }
    QString html = QStringLiteral("<table><tr>");
    const QString child = tableTree(depth - 1, cells);
    for (int i = 0; i < cells; ++i) {
        html += QStringLiteral("<td>") + child + QStringLiteral("</td>");
    }
    return html + QStringLiteral("</tr></table>");
}

QString sheetOfRules(const QString& selector, const QString& declaration) {
    QString rules;
    for (int r = 0; r < content::kMaxSheetRules; ++r) {
        QStringList selectors;
        for (int s = 0; s < content::kMaxSelectorsPerRule; ++s) {
            selectors << selector;
        }
        rules += selectors.join(u',') + u'{' +
                 repeated(declaration + u';', content::kMaxDeclarations) + u'}';
    }
    return QStringLiteral("<style>") + rules + QStringLiteral("</style>");
}

// A JPEG of `width` × `height` whose Exif data says it is to be shown
// turned a quarter (orientation 6), as a phone camera writes it.
QByteArray turnedJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // Exif: a big-endian TIFF header and one entry, the orientation (0x0112,
    // a short) set to 6.
    const QByteArray exif = QByteArray(
        "Exif\0\0MM\0\x2a\0\0\0\x08\0\x01"
        "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
        "\0\0\0\0",
        32);
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff));
    segment.append(exif);
    return bytes.insert(2, segment);
}

QString dataJpeg(const QByteArray& bytes) {
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

struct Case {
    const char* name;
    QString body;
    std::function<void(const Result&)> cause;
};

// Milliseconds of main-thread time a page of `cost` may take to load and
// draw in the test build: the estimate's units are about a microsecond of
// the engine's work in a release build, which the sanitizers slow down.
double allowedMs(double cost) {
    constexpr double kTestBuildSlowdown = 30;
    constexpr double kPageOverheadMs = 500;
    return kPageOverheadMs + cost / 1000 * kTestBuildSlowdown;
}

// Each page is cut by the pass as its cause says, a second pass keeps what
// the first wrote, and the engine does no more than the estimate charged: a
// page view lays the page out (with its pictures) within the height charged
// for it and within the time its cost allows.
void expectWithinTheBudget(const Case& c) {
    SCOPED_TRACE(c.name);
    MainQueue::instance().useVirtualTime();
    const QString page = QStringLiteral("<html><body>开头%1</body></html>").arg(c.body);
    const Result r = HtmlSanitizer::sanitize(page, 320);
    c.cause(r);
    EXPECT_EQ(HtmlSanitizer::sanitize(r.html, 320).html, r.html) << "a second pass changes it";
    if (::testing::Test::HasFailure()) {
        return;  // left unbounded: the layout would take minutes
    }
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    const qint64 start = threadCpuMs();
    web->loadHTMLString(page);
    ASSERT_TRUE(testing_support::waitUntil([&web] { return !web->isLoading(); }));
    QImage canvas(320, 480, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        web->draw(painter, web->bounds());
    }
    const qint64 spent = threadCpuMs() - start;
    EXPECT_LT(double(spent), allowedMs(r.cost)) << "estimated cost " << r.cost;
    EXPECT_GT(web->contentHeight(), 0);
    EXPECT_LE(web->contentHeight(), r.estimatedHeight);
    EXPECT_TRUE(web->plainText().startsWith(QStringLiteral("开头")));
}

TEST(DocumentBudgetTest, SheetPairsAreChargedForTheElementsTheyMayMatch) {
    const QString sheet = sheetOfRules(QStringLiteral("b"), QStringLiteral("color:red"));
    const QString heights =
        sheetOfRules(QStringLiteral("*"), QStringLiteral("margin-top:100px;padding-bottom:100px"));
    const double pairsAllowed = HtmlSanitizer::kMaxCost / content::cost::kSheetPair;
    const Case cases[] = {
        {"32 rules × 8 selectors × 16 declarations over 10,000 elements",
         sheet + repeated(QStringLiteral("<b>字</b>"), 10000),
         [&](const Result& r) {
             EXPECT_EQ(r.sheetRules, content::kMaxSheetRules);
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LE(r.html.count(QStringLiteral("<b>")) * double(r.sheetPairs), pairsAllowed);
         }},
        {"the same sheet after the elements", repeated(QStringLiteral("<b>字</b>"), 9000) + sheet,
         [&](const Result& r) {
             EXPECT_EQ(r.html.count(QStringLiteral("<b>")), 9000);
             EXPECT_LT(r.sheetRules, content::kMaxSheetRules);
             EXPECT_LE(9000 * double(r.sheetPairs), pairsAllowed);
         }},
        {"a descendant sheet over 2,000 nested elements",
         sheetOfRules(QStringLiteral("div p b"), QStringLiteral("color:red")) +
             repeated(QStringLiteral("<div><p><b>字</b></p></div>"), 2000),
         [&](const Result& r) { EXPECT_TRUE(r.budgetCut); }},
        {"a descendant sheet over 200 elements 20 deep",
         sheetOfRules(QStringLiteral("div b"), QStringLiteral("color:red")) +
             repeated(QStringLiteral("<div>"), 20) + repeated(QStringLiteral("<b>字</b>"), 200),
         [&](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_GT(r.html.count(QStringLiteral("<b>")), 0);
             EXPECT_LT(r.html.count(QStringLiteral("<b>")), 200);
         }},
        {"the same descendant sheet after the elements",
         repeated(QStringLiteral("<div><p><b>字</b></p></div>"), 200) +
             sheetOfRules(QStringLiteral("div p b"), QStringLiteral("color:red")),
         [&](const Result& r) {
             EXPECT_EQ(r.html.count(QStringLiteral("<b>")), 200);
             EXPECT_LT(r.sheetRules, content::kMaxSheetRules);
         }},
        {"a sheet's vertical lengths over 10,000 line breaks",
         heights + repeated(QStringLiteral("<br>"), 10000),
         [&](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.count(QStringLiteral("<br>")), 1000);
         }},
    };
    for (const Case& c : cases) {
        expectWithinTheBudget(c);
    }
}

TEST(DocumentBudgetTest, CellsAreWeightedByTheirSpanAndDepthInTheColumnsTheyTake) {
    const Case cases[] = {
        {"a cell pushed past the last column by the rowspans above",
         QStringLiteral("<table><tr>") +
             repeated(QStringLiteral("<td rowspan=8 colspan=8>格</td>"), 8) +
             QStringLiteral("</tr><tr><td>推</td></tr></table>"),
         [](const Result& r) {
             EXPECT_EQ(r.cells, 8);
             EXPECT_TRUE(r.html.contains(QStringLiteral("推")));
         }},
        {"4,000 cells of rowspan 8 colspan 8",
         QStringLiteral("<table>") +
             repeated(QStringLiteral("<tr>") +
                          repeated(QStringLiteral("<td rowspan=8 colspan=8>格</td>"), 8) +
                          QStringLiteral("</tr>"),
                      500) +
             QStringLiteral("</table>"),
         [](const Result& r) { EXPECT_LT(r.cells * 64 * content::cost::kCell, r.cost + 1); }},
        {"4,000 rows of one cell, padded, spaced and bordered",
         QStringLiteral("<table cellpadding=32 cellspacing=32 border=8>") +
             repeated(QStringLiteral("<tr><td>格</td></tr>"), 4000) + QStringLiteral("</table>"),
         [](const Result& r) { EXPECT_EQ(r.cells, 4000); }},
        {"six nested tables around 3,990 cells",
         nestedTables(5, QStringLiteral("<table>") +
                             repeated(QStringLiteral("<tr><td>格</td><td>格</td></tr>"), 1995) +
                             QStringLiteral("</table>")),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.cells, 1000);
         }},
        {"a tree of tables six levels deep, four cells each", tableTree(6, 4),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.cells, 4 + 16 + 64 + 256 + 1024 + 4096);
         }},
    };
    for (const Case& c : cases) {
        expectWithinTheBudget(c);
    }
}

TEST(DocumentBudgetTest, TheHeightIsEstimatedAsTheEngineLaysItOut) {
    const QString tall = dataPng(1, 1000);
    const Case cases[] = {
        {"850 pictures of 1 × 1000 at width 10",
         repeated(QStringLiteral("<img src=\"%1\" width=10>").arg(tall), 850),
         [](const Result& r) {
             EXPECT_LE(r.pictures, HtmlSanitizer::kMaxEstimatedHeight / 10000);
             EXPECT_GT(r.pictures, 0);
         }},
        {"a 1 × 65535 picture at width 2000",
         QStringLiteral("<img src=\"%1\" width=2000>").arg(dataPng(1, 65535)),
         [](const Result& r) { EXPECT_EQ(r.pictures, 0); }},
        {"two 4000 × 1 JPEGs the decoder turns upright, at width 2000",
         repeated(QStringLiteral("<img src=\"%1\" width=2000>").arg(dataJpeg(turnedJpeg(4000, 1))),
                  2),
         [](const Result& r) { EXPECT_EQ(r.pictures, 0); }},
        {"a sheet's line height over 99,000 preformatted lines",
         QStringLiteral("<style>pre{line-height:10}</style><pre>") +
             repeated(QStringLiteral("x\n"), 99000) + QStringLiteral("</pre>"),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.count(u'\n'), 10000);
         }},
        {"200,000 Chinese characters in 10 nested lists of tall lines",
         QStringLiteral("<style>li{line-height:10}</style>") +
             repeated(QStringLiteral("<ul><li>"), 10) + repeated(QStringLiteral("汉"), 200000),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.count(QStringLiteral("汉")), 10000);
         }},
        {"120,000 Chinese characters at 72 px inside a 2,000 px margin",
         QStringLiteral("<div style=\"margin-left:2000px;font-size:72px\">") +
             repeated(QStringLiteral("汉"), 120000) + QStringLiteral("</div>"),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.count(QStringLiteral("汉")), HtmlSanitizer::kMaxEstimatedHeight / 72);
         }},
    };
    for (const Case& c : cases) {
        expectWithinTheBudget(c);
    }
}

TEST(DocumentBudgetTest, PicturesAndDirectionChangesAreCountedBeforeTheEngineSeesThem) {
    QString pictures;
    for (int i = 0; i < 5000; ++i) {
        pictures += QStringLiteral("<img src=\"%1\" width=4 height=4>").arg(dataPng(2, 2, i));
    }
    QString bidi;
    for (int i = 0; i < 100000; ++i) {
        bidi += QStringLiteral("a\u05d0");
    }
    const Case cases[] = {
        {"5,000 distinct data: pictures", pictures,
         [](const Result& r) { EXPECT_EQ(r.pictures, HtmlSanitizer::kMaxDistinctPictures); }},
        {"200,000 alternating Latin and Hebrew letters", bidi,
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.size(), 100000);
         }},
    };
    for (const Case& c : cases) {
        expectWithinTheBudget(c);
    }
}

TEST(DocumentBudgetTest, LineBreaksAndPicturesInOneParagraphAreChargedAsTheEngineLaysThemOut) {
    QString inline8;
    const QString picture = QStringLiteral("<img src=\"%1\">").arg(dataPng(8, 8));
    for (int i = 0; i < 2000; ++i) {
        inline8 += QStringLiteral("abcdefghijklmnopqrstuvwxyz abcd ") + picture;
    }
    const Case cases[] = {
        {"99,000 preformatted lines",
         QStringLiteral("<pre>") + repeated(QStringLiteral("x\n"), 99000) +
             QStringLiteral("</pre>"),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.count(u'\n'), 30000);
         }},
        {"99,000 paragraph separators", repeated(QStringLiteral("x\u2029"), 99000),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.html.count(QChar::ParagraphSeparator), 30000);
         }},
        {"2,000 copies of one 8 × 8 picture among 64,000 letters in one paragraph",
         QStringLiteral("<p>") + inline8 + QStringLiteral("</p>"),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(r.pictures, 1000);
         }},
        {"the same pictures in paragraphs of their own",
         repeated(QStringLiteral("<p>abcdefghijklmnopqrstuvwxyz abcd ") + picture +
                      QStringLiteral("</p>"),
                  2000),
         [](const Result& r) { EXPECT_EQ(r.pictures, 2000); }},
        {"1,000 colour emoji after 25,000 letters of changing direction",
         repeated(QStringLiteral("a\u05d0"), 12500) +
             repeated(QString::fromUtf8("\xf0\x9f\x98\x80"), 1000),
         [](const Result& r) {
             EXPECT_TRUE(r.budgetCut);
             EXPECT_LT(TextRuns::colourEmoji(r.html), 1000);
         }},
        {"rules sized, coloured and narrowed",
         repeated(QStringLiteral("<hr size=100 color=red width=50%>"), 2000),
         [](const Result& r) {
             EXPECT_TRUE(
                 r.html.contains(QStringLiteral("<hr size=\"100\" color=\"red\" width=\"50%\">")));
             EXPECT_LE(r.heightSum, content::kMaxHeightSum);
             EXPECT_EQ(r.html.count(QStringLiteral("size=")), int(content::kMaxHeightSum / 100));
         }},
    };
    for (const Case& c : cases) {
        expectWithinTheBudget(c);
    }
}

// The lines (each block's own among them) the engine lays `html` out in at
// `width`, in the page's font.
int linesLaidOut(const QString& html, double width) {
    QTextDocument document;
    document.setDefaultFont(Font::systemFont(14).qfont());
    document.setHtml(html);
    document.setTextWidth(width);
    return testing_support::linesLaidOut(document);
}

// Every separator the engine starts a block or a line at is charged as a
// line break, in a paragraph and in pre, whatever the font: each line the
// engine lays the kept page out in was paid for, and the noncharacters among
// them, which no page means, are dropped.
TEST(DocumentBudgetTest, EverySeparatorOfTheEngineIsChargedAsALine) {
    for (const char32_t c : content_generator::separators()) {
        const QString line = QStringLiteral("x") + QString::fromUcs4(&c, 1);
        for (const char* block : {"p", "pre"}) {
            SCOPED_TRACE(QStringLiteral("U+%1 in %2")
                             .arg(uint(c), 4, 16, QLatin1Char('0'))
                             .arg(QLatin1String(block))
                             .toStdString());
            const Result r = HtmlSanitizer::sanitize(
                QStringLiteral("<div style=\"font-size:1px\"><%1>").arg(QLatin1String(block)) +
                    line.repeated(20000),
                320);
            EXPECT_LE(linesLaidOut(r.html, 320) * content::cost::kLineBreak, r.cost);
            EXPECT_EQ(r.html.contains(QString::fromUcs4(&c, 1)), !TextRuns::isNoncharacter(c));
        }
    }
}

// A page estimated at one width and laid out far narrower is cut at the
// height bound after layout.
TEST(DocumentBudgetTest, APageLaidOutPastTheHeightBoundIsCut) {
    MainQueue::instance().useVirtualTime();
    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    web->loadHTMLString(repeated(QStringLiteral("汉"), 60000));
    MainQueue::instance().runDue();
    ASSERT_FALSE(HtmlSanitizer::sanitize(web->html(), 320).budgetCut);
    web->setFrame(QRectF(0, 0, 4, 480));
    EXPECT_GT(web->contentHeight(), 0);
    EXPECT_LE(web->contentHeight(), HtmlSanitizer::kMaxLaidOutHeight);
    EXPECT_TRUE(web->plainText().startsWith(QStringLiteral("汉汉")));
}

// A page cut to its plain text at the height bound shows its text only: no
// box is left where a picture was.
TEST(DocumentBudgetTest, APageCutToPlainTextKeepsNoBoxWherePicturesWere) {
    // A page the engine lays out past the bound (here built directly, as the
    // pass keeps what it writes far below it): 20,000 lines at a large font
    // with a picture every 200 lines.
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPixelSize(100);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int line = 0; line < 20000; ++line) {
        cursor.insertText(QStringLiteral("汉字"));
        if (line % 200 == 0) {
            cursor.insertImage(picture);
        }
        cursor.insertBlock();
    }
    document.setTextWidth(320);
    ASSERT_GT(document.size().height(), HtmlSanitizer::kMaxLaidOutHeight);
    ASSERT_EQ(document.toPlainText().count(QChar::ObjectReplacementCharacter), 100);
    WebView::boundLaidOutHeight(document, 320);
    const double height = document.size().height();
    EXPECT_GE(height, 0);
    EXPECT_LE(height, HtmlSanitizer::kMaxLaidOutHeight);
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("汉字")));
    EXPECT_FALSE(document.toPlainText().contains(QChar::ObjectReplacementCharacter));
}

// The engine keeps positions in a fixed-point range that wraps round: one
// line of a fixed height of 40,000,000 px lays out to a negative height. Such
// a page is held as its text, like one laid out too tall.
TEST(DocumentBudgetTest, APageLaidOutToANegativeHeightIsKeptAsItsText) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat line;
    line.setLineHeight(40'000'000, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(line);
    cursor.insertText(QStringLiteral("汉字"));
    document.setTextWidth(320);
    ASSERT_LT(document.size().height(), 0);
    WebView::boundLaidOutHeight(document, 320);
    EXPECT_GT(document.size().height(), 0);
    EXPECT_LE(document.size().height(), HtmlSanitizer::kMaxLaidOutHeight);
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("汉字")));
}

// A page of texts whose marks the colour emoji font draws after ordinary
// characters (a conversation page of 20 such texts) keeps at most the
// page's cap of colour glyphs, as the engine draws them.
TEST(DocumentBudgetTest, APageOfColourMarksKeepsThePageCapOfColourGlyphs) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {{"keycap marks after digits", testing_support::keycapText()},
                 {"skin tones after letters", testing_support::skinToneText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = HtmlSanitizer::sanitize(repeated(QStringLiteral("<p>") + c.text, 20), 320);
        EXPECT_TRUE(r.textCut);
        EXPECT_EQ(r.colourEmoji, HtmlSanitizer::kMaxColourEmoji);
        const QString shown = WebView::textOfHtml(r.html);
        EXPECT_LE(testing_support::colourGlyphsDrawn(shown, Font::systemFont(14).qfont()),
                  HtmlSanitizer::kMaxColourEmoji);
    }
}

}  // namespace
