#include <gtest/gtest.h>

#include <QStringList>
#include <QTextDocument>

#include "ContentGenerator.h"
#include "PageLayout.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/PlainPage.h"
#include "Platform/Content/TextRuns.h"

using namespace platform;

namespace {

QString plainOf(const QString& html) {
    return PlainPage::of(HtmlSanitizer::sanitize(html).html);
}

TEST(PlainPageTest, APageReadsAsItsTextInLinesByBlocks) {
    struct Case {
        const char* name;
        QString html;
        QString text;
    };
    const Case cases[] = {
        {"paragraphs and breaks", QStringLiteral("<p>第一段</p><p>第二  段\n 文字</p>一<br>二"),
         QStringLiteral("第一段\n第二 段 文字\n一\n二")},
        {"lists, headings and cells",
         QStringLiteral("<h1>标题</h1><ul><li>甲</li><li>乙</li></ul>"
                        "<table><tr><td>丙</td><td>丁</td></tr></table>"),
         QStringLiteral("标题\n甲\n乙\n丙\n丁")},
        {"inline elements and links stay on their line",
         QStringLiteral("<p>有 <b>粗</b> 和 <a href=\"yf://1\">链接</a></p>"),
         QStringLiteral("有 粗 和 链接")},
        {"title, sheet and pictures show nothing",
         QStringLiteral("<html><head><title>标题</title><style>p{color:red}</style></head>"
                        "<body><p>图<img src=\"x.png\">后</p></body></html>"),
         QStringLiteral("图后")},
        {"pre keeps its lines", QStringLiteral("<pre>a  b\nc</pre>"), QStringLiteral("a  b\nc")},
        {"references are read", QStringLiteral("<p>1 &lt; 2 &amp;&amp; 3 &gt; 2&nbsp;！</p>"),
         QStringLiteral("1 < 2 && 3 > 2") + QChar(0xA0) + QStringLiteral("！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainOf(c.html), c.text);
    }
}

TEST(PlainPageTest, TheTextIsBoundedInLinesAndCharacters) {
    // As the pass writes such pages, whatever it cuts of them: the lines past
    // the bound go on the last one, which goes on in lines no longer than
    // the bound of a line, and no text is lost.
    const QString lines =
        PlainPage::of(QStringLiteral("<pre>") + QStringLiteral("行\n").repeated(99000) +
                      QStringLiteral("尾</pre>"));
    const QStringList split = lines.split(u'\n');
    const int ownLines = PlainPage::kMaxLines - PlainPage::kMaxBrokenLines;
    EXPECT_EQ(split.mid(0, ownLines - 1), QStringList(ownLines - 1, QStringLiteral("行")));
    EXPECT_LE(split.size(), PlainPage::kMaxLines);
    for (const QString& line : split) {
        ASSERT_LE(line.size(), PlainPage::kMaxLineCharacters);
    }
    EXPECT_EQ(lines.count(u'行'), 99000);
    EXPECT_TRUE(lines.endsWith(QStringLiteral("行 尾")));

    const QString characters = PlainPage::of(
        QStringLiteral("<p>") + QStringLiteral("汉 ").repeated(PlainPage::kMaxCharacters));
    EXPECT_LE(characters.size(), PlainPage::kMaxCharacters + 1);
    EXPECT_TRUE(characters.endsWith(TextRuns::kEllipsis));
}

// The lines the engine lays a text out in when a screen shows it as plain
// text, however wide the lines may be.
int linesOfPlainText(const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    document.setTextWidth(1e7);
    return testing_support::linesLaidOut(document);
}

// Every separator the engine starts a block or a line at, in a paragraph or
// in pre, is a line the cap counts: the text as a screen lays it out has at
// most kMaxLines lines.
TEST(PlainPageTest, EverySeparatorOfTheEngineIsALineTheCapCounts) {
    for (const char32_t c : content_generator::separators()) {
        const QString line = QStringLiteral("行") + QString::fromUcs4(&c, 1);
        for (const char* block : {"p", "pre"}) {
            SCOPED_TRACE(QStringLiteral("U+%1 in %2")
                             .arg(uint(c), 4, 16, QLatin1Char('0'))
                             .arg(QLatin1String(block))
                             .toStdString());
            const QString plain = PlainPage::of(QStringLiteral("<%1>").arg(QLatin1String(block)) +
                                                line.repeated(99000) + QStringLiteral("尾"));
            EXPECT_LE(linesOfPlainText(plain), PlainPage::kMaxLines);
            EXPECT_EQ(plain.count(u'行'), 99000);
        }
    }
}

}  // namespace
