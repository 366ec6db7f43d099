#include <gtest/gtest.h>

#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

#include "ColourGlyphs.h"
#include "ContentGenerator.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Views/Font.h"

using namespace platform;

namespace {

QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

// Whether every surrogate is half of a pair and every put-in break stands
// before a character of its own (never between a character and its marks).
bool wellFormed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) {
            return false;
        }
        if (c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate())) {
            return false;
        }
        if (c == TextRuns::kBreak && i + 1 < text.size() &&
            text[i + 1].category() == QChar::Mark_NonSpacing) {
            return false;
        }
    }
    return true;
}

TEST(TextRuns, HostileTextsComeBackBounded) {
    const int max = 20000;
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"a word of 100,000 letters", repeated(QStringLiteral("a"), 100000)},
        {"a and 1,000,000 combining marks",
         QStringLiteral("a") + repeated(QString(QChar(0x0301)), 1000000)},
        {"letters each under 50 marks",
         repeated(QStringLiteral("a") + QString(50, QChar(0x0489)), 2000)},
        {"1,000,000 alternating Latin and Hebrew letters",
         repeated(QStringLiteral("a") + QChar(0x05D0), 500000)},
        {"an address of 50,000 characters",
         QStringLiteral("https://example.com/") + repeated(QStringLiteral("x/"), 25000)},
        {"emoji joined by 100,000 joiners",
         repeated(QStringLiteral("\U0001F600") + QChar(0x200D), 100000)},
        {"skin tones after one emoji",
         QStringLiteral("\U0001F44D") + repeated(QStringLiteral("\U0001F3FB"), 10000)},
        {"marks alone", repeated(QString(QChar(0x0301)), 1000)},
        {"digits", repeated(QStringLiteral("9"), 30000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = TextRuns::canonical(c.text, max);
        EXPECT_LE(TextRuns::longestRun(out), TextRuns::kMaxRunLength);
        EXPECT_LE(TextRuns::mostCombiningMarks(out), TextRuns::kMaxCombiningMarks);
        EXPECT_LE(out.size() - out.count(TextRuns::kBreak), max + 1);
        EXPECT_TRUE(wellFormed(out));
        EXPECT_FALSE(out.isEmpty());
    }
}

TEST(TextRuns, OrdinaryTextsStayAsTheyAre) {
    const QString texts[] = {
        QString(),
        QStringLiteral("你好，今天晚上一起吃饭吗？我知道一家很好吃的火锅店，就在地铁站旁边。"),
        repeated(QStringLiteral("中文句子没有空格但每个字之间都可以换行"), 100),
        QStringLiteral("Hello, see you at 8 :) https://example.com/a/b?c=d"),
        QStringLiteral("👨‍👩‍👧‍👦 一家人 👍🏽 [微笑]"),
        // Vietnamese written with combining accents: two marks on one letter.
        QStringLiteral("Vie\u0323\u0302t Nam"),
        QStringLiteral("שלום world مرحبا"),
        repeated(QStringLiteral("word "), 3000),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(TextRuns::canonical(text, 20000), text);
    }
}

TEST(TextRuns, ALongTextIsCutWithAnEllipsis) {
    struct Case {
        const char* name;
        QString text;
        int max;
        QString expected;
    } cases[] = {
        {"fits", QStringLiteral("abcdef"), 6, QStringLiteral("abcdef")},
        {"one over", QStringLiteral("abcdefg"), 6, QStringLiteral("abcdef…")},
        {"words", QStringLiteral("one two three"), 9, QStringLiteral("one two t…")},
        // The cut never leaves half a surrogate pair.
        {"emoji", QStringLiteral("ab😀😀😀"), 5, QStringLiteral("ab😀…")},
        // Dropped marks do not count.
        {"marks", QStringLiteral("e") + QString(10, QChar(0x0301)) + QStringLiteral("xy"), 7,
         QStringLiteral("e") + QString(4, QChar(0x0301)) + QStringLiteral("xy")},
        {"nothing fits", QStringLiteral("abc"), 0, QStringLiteral("…")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextRuns::canonical(c.text, c.max), c.expected);
    }
}

// The glyphs of the colour emoji font are PNG pictures the engine decodes
// again at every measure: past the cap the text is cut, as at its length.
TEST(TextRuns, ColourEmojiPastTheCapAreCutWithAnEllipsis) {
    const int max = TextRuns::kMaxColourEmoji;
    const QString ellipsis(TextRuns::kEllipsis);
    struct Case {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"2,500 smileys", repeated(QStringLiteral("😀"), 2500),
         repeated(QStringLiteral("😀"), max) + ellipsis},
        {"a skin tone is a glyph of its own", repeated(QStringLiteral("👍🏽"), max + 50),
         repeated(QStringLiteral("👍🏽"), max / 2) + ellipsis},
        {"keycap marks after digits", repeated(QStringLiteral("1\u20E3\u20E3\u20E3\u20E3"), 1000),
         repeated(QStringLiteral("1\u20E3\u20E3\u20E3\u20E3"), max / 4) + QStringLiteral("1") +
             ellipsis},
        {"footballs of the basic plane", repeated(QStringLiteral("⚽ "), max + 50),
         repeated(QStringLiteral("⚽ "), max) + ellipsis},
        {"flags count each letter", repeated(QStringLiteral("🇨🇳"), max),
         repeated(QStringLiteral("🇨🇳"), max / 2) + ellipsis},
        {"symbols of the text font are no emoji", repeated(QStringLiteral("©®™★☆①→♥ "), 200),
         repeated(QStringLiteral("©®™★☆①→♥ "), 200)},
        {"a few emoji in a sentence", QStringLiteral("生日快乐🎂🎉，明天见👋"),
         QStringLiteral("生日快乐🎂🎉，明天见👋")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = TextRuns::canonical(c.text, 20000);
        EXPECT_EQ(out, c.expected);
        EXPECT_LE(TextRuns::colourEmoji(out), max);
    }
    EXPECT_EQ(TextRuns::colourEmoji(QStringLiteral("😀👍🏽⚽🇨🇳©★a一")), 6);
}

// A text marked up in pieces (a link inside a word, a picture) is held to
// the same bounds as the whole: runs, marks and characters carry over.
TEST(TextRuns, AWriterCarriesTheBoundsAcrossPieces) {
    TextRuns::Writer writer(1000);
    QString out;
    for (int i = 0; i < 20; ++i) {
        out += writer.append(QStringLiteral("@") + repeated(QStringLiteral("a"), 29));
        ASSERT_TRUE(writer.appendObject());
        out += QChar::ObjectReplacementCharacter;
    }
    out += writer.append(QStringLiteral("e") + QString(3, QChar(0x0301)));
    out += writer.append(QString(3, QChar(0x0301)) + repeated(QStringLiteral("b"), 1000));
    EXPECT_TRUE(writer.isCut());
    out += writer.finish();
    EXPECT_TRUE(writer.append(QStringLiteral("more")).isEmpty());
    EXPECT_FALSE(writer.appendObject());

    EXPECT_LE(TextRuns::longestRun(out), TextRuns::kMaxRunLength);
    EXPECT_EQ(TextRuns::mostCombiningMarks(out), TextRuns::kMaxCombiningMarks);
    EXPECT_EQ(out.size() - out.count(TextRuns::kBreak), 1000 + 1);
    EXPECT_TRUE(out.endsWith(TextRuns::kEllipsis));
}

// Every code point but NUL and the surrogates, from `first` up to `last`,
// one after the other.
QString codePoints(char32_t first, char32_t last) {
    QString text;
    for (char32_t c = std::max<char32_t>(first, 1); c < last; ++c) {
        if (!QChar::isSurrogate(c)) {
            text += QString::fromUcs4(&c, 1);
        }
    }
    return text;
}

char32_t codePointAt(const QString& text, qsizetype at) {
    return text[at].isLowSurrogate() ? QChar::surrogateToUcs4(text[at - 1], text[at])
                                     : char32_t(text[at].unicode());
}

constexpr char32_t kCodePoints = 0x110000;

// The code points after which QTextDocument starts a block of plain text.
QSet<char32_t> plainTextBlockStarts() {
    QSet<char32_t> found;
    for (char32_t first = 0; first < kCodePoints; first += 0x1000) {
        const QString text = codePoints(first, first + 0x1000);
        QTextDocument document;
        document.setPlainText(text);
        // Each separator is one position of the document, as it was one unit
        // of the text.
        for (QTextBlock b = document.begin().next(); b.isValid(); b = b.next()) {
            found.insert(codePointAt(text, b.position() - 1));
        }
    }
    return found;
}

// The code points after which QTextDocument starts a block of markup: markup
// folds white space, so the blocks of a stretch are counted, and a stretch
// that makes more than one is halved until each is one code point.
QSet<char32_t> markupBlockStarts() {
    const auto blocks = [](char32_t first, char32_t last) {
        QString text = codePoints(first, last);
        text.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
        QTextDocument document;
        document.setHtml(QStringLiteral("x") + text + QStringLiteral("x"));
        return document.blockCount();
    };
    QSet<char32_t> found;
    std::function<void(char32_t, char32_t)> search = [&](char32_t first, char32_t last) {
        if (blocks(first, last) == 1) {
            return;
        }
        if (last - first == 1) {
            found.insert(first);
            return;
        }
        const char32_t middle = first + (last - first) / 2;
        search(first, middle);
        search(middle, last);
    };
    for (char32_t first = 0; first < kCodePoints; first += 0x1000) {
        search(first, first + 0x1000);
    }
    return found;
}

// The code points after which QTextLayout starts a line of its own, however
// wide the line may be.
QSet<char32_t> layoutLineStarts() {
    QFont font;
    font.setStyleStrategy(QFont::NoFontMerging);  // the lines, not the glyphs
    QTextOption noWrap;
    noWrap.setWrapMode(QTextOption::NoWrap);
    QSet<char32_t> found;
    for (char32_t first = 0; first < kCodePoints; first += 0x10000) {
        const QString text = codePoints(first, first + 0x10000);
        QTextLayout layout(text, font);
        layout.setTextOption(noWrap);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(1e7);
            if (line.textStart() > 0) {
                found.insert(codePointAt(text, line.textStart() - 1));
            }
        }
        layout.endLayout();
    }
    return found;
}

QString named(const QSet<char32_t>& codePoints) {
    QStringList names;
    for (const char32_t c : codePoints) {
        names << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    names.sort();
    return names.join(u' ');
}

// Where the engine itself breaks text, asked of it over all of Unicode: the
// code points after which QTextDocument starts a block of plain text or of
// markup, and QTextLayout a line. TextRuns names each as the separator it is
// and no other code point as one.
TEST(TextRuns, TheSeparatorsAreWhereTheEngineBreaksTextOverAllOfUnicode) {
    const QSet<char32_t> plainBlocks = plainTextBlockStarts();
    const QSet<char32_t> markupBlocks = markupBlockStarts();
    const QSet<char32_t> layoutLines = layoutLineStarts();
    ASSERT_FALSE(markupBlocks.isEmpty());
    ASSERT_FALSE(layoutLines.isEmpty());
    QSet<char32_t> table;
    const QSet<char32_t> engine = plainBlocks + markupBlocks + layoutLines;
    for (char32_t c = 1; c < kCodePoints; ++c) {
        if (TextRuns::separator(c) != TextRuns::Separator::None) {
            table.insert(c);
        }
    }
    EXPECT_EQ(table, engine) << "the table: " << named(table).toStdString()
                             << "; the engine's: " << named(engine).toStdString();
    using Separator = TextRuns::Separator;
    for (const char32_t c : engine) {
        SCOPED_TRACE(named({c}).toStdString());
        const Separator kind = markupBlocks.contains(c)  ? Separator::Block
                               : plainBlocks.contains(c) ? Separator::PlainBlock
                                                         : Separator::Line;
        EXPECT_EQ(TextRuns::separator(c), kind);
    }
}

// A label's text lays out each separator as the line it draws (a line feed),
// not as a block of a document, and drops the noncharacters, whichever the
// engine takes for the start of a block.
TEST(TextRuns, SeparatorsAreWrittenAsLineFeedsAndNoncharactersDropped) {
    QString separators;
    QString lines;
    QString noncharacters;
    for (char32_t c = 1; c < kCodePoints; ++c) {
        if (QChar::isNonCharacter(c)) {
            noncharacters += QString::fromUcs4(&c, 1);
        } else if (TextRuns::separator(c) != TextRuns::Separator::None) {
            separators += QStringLiteral("行") + QString::fromUcs4(&c, 1);
            lines += QStringLiteral("行\n");
        }
    }
    ASSERT_EQ(noncharacters.count(QChar(0xFDD0)), 1);
    struct Case {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"each separator", separators, lines},
        {"a carriage return and a line feed are one line", QStringLiteral("a\r\nb\rc"),
         QStringLiteral("a\nb\nc")},
        {"noncharacters", QStringLiteral("a") + noncharacters + QStringLiteral("b"),
         QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextRuns::canonical(c.text, 20000), c.expected);
        QTextDocument laidOut;
        laidOut.setHtml(TextRuns::canonical(c.text, 20000).toHtmlEscaped());
        EXPECT_EQ(laidOut.blockCount(), 1);
    }
    // A page's writer keeps them as markup reads them, but noncharacters.
    TextRuns::Writer page = TextRuns::Writer::forPage(20000, TextRuns::kMaxColourEmoji);
    EXPECT_EQ(page.append(QStringLiteral("a\u2029b\u2028c\nd") + QChar(0xFDD0)),
              QStringLiteral("a\u2029b\u2028c\nd"));
}

// The items a text is counted in are at least the runs the engine shapes it
// in, whatever the text mixes: scripts, directions, digits after either,
// fonts (the text family, the colour font, others), marks, joiners, bidi
// controls and separators.
TEST(TextRuns, TheItemsCountedAreAtLeastTheRunsTheEngineShapes) {
    const QFont font = Font::systemFont(14).qfont();
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"Latin and Hebrew letters in turn", repeated(QStringLiteral("a") + QChar(0x05D0), 200)},
        {"Hebrew and digits in turn", repeated(QStringLiteral("\u05D01"), 200)},
        {"Arabic digits after Latin", repeated(QStringLiteral("a\u0661"), 200)},
        {"skin tones after letters", repeated(QStringLiteral("a\U0001F3FD"), 200)},
        {"a letter of each script, twice", repeated(content_generator::lettersOfEveryScript(), 2)},
        {"joined families", repeated(QStringLiteral("\U0001F468\u200D\U0001F469 "), 50)},
        {"marks after letters", repeated(QStringLiteral("a\u0301\u20E3"), 200)},
        {"bidi controls", repeated(QStringLiteral("a\u202Eb\u202Cc\u2067d\u2069"), 100)},
        {"separators", repeated(QStringLiteral("a\u2028b\u2029"), 100)},
        {"Chinese with a few words and numbers",
         repeated(QStringLiteral("我今年25岁，身高170cm，喜欢 hiking 和 coffee ☕。"), 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(TextRuns::items(c.text), testing_support::runsShaped(c.text, font));
    }
}

TEST(TextRuns, BreaksGoIntoLongRunsOnly) {
    const QString word = repeated(QStringLiteral("a"), 450);
    const QString out =
        TextRuns::canonical(QStringLiteral("hi ") + word + QStringLiteral(" end"), 10000);
    EXPECT_EQ(out.count(TextRuns::kBreak), 2);
    EXPECT_TRUE(out.startsWith(QStringLiteral("hi a")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("a end")));
    QString without = out;
    without.remove(TextRuns::kBreak);
    EXPECT_EQ(without, QStringLiteral("hi ") + word + QStringLiteral(" end"));
}

}  // namespace
