#include <gtest/gtest.h>

#include <QString>

#include "Platform/Content/TextRuns.h"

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
