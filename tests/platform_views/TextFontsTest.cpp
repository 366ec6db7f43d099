/*
 * Checks the colour-emoji table in TextRuns against what the text engine actually draws. The first
 * test goes through a hand-picked list and expects a code point to count only when a colour font
 * is installed. The second sweeps ranges of code points, each placed after a digit, and gathers
 * mismatches both ways. A failure then prints every offending code point in hex. familiesDrawing
 * lays text out on one line and names the font family of each glyph run over a range.
 */
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include "ColourGlyphs.h"
#include "Platform/Content/TextFonts.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/OneLineLayout.h"

using namespace platform;

namespace {

QString character(char32_t c) {
    // fromUcs4 writes a surrogate pair for code points above U+FFFF, so the string is one or two
    // units long.
    return QString::fromUcs4(&c, 1);
}

// The families the engine draws text[from, from + length) from.
QStringList familiesDrawing(const QString& text, int from, int length, const QFont& font) {
    QTextLayout layout(text, font);
    platform::layOutOnOneLine(layout);
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
        // One entry per glyph run, so a range drawn from two fonts yields two families.
        families << run.rawFont().familyName();
    }
    return families;
}

// Ordinary text never counts; what the colour emoji font draws after a
// digit or a letter does, marks included, when such a font is installed.
TEST(TextFonts, ColourGlyphsAreWhatAColourBitmapFontDraws) {
    const bool installed = !TextFonts::colourFamilies().isEmpty();
    const struct {
        const char* name;
        char32_t c;
        bool colour;
    } cases[] = {
        {"一", 0x4E00, false},
        {"你", 0x4F60, false},
        {"好", 0x597D, false},
        {"爱", 0x7231, false},
        {"a", U'a', false},
        {"Z", U'Z', false},
        {"1", U'1', false},
        {"©", 0xA9, false},
        {"full-width comma", 0xFF0C, false},
        {"keycap mark", 0x20E3, true},
        {"lightest skin tone", 0x1F3FB, true},
        {"darkest skin tone", 0x1F3FF, true},
        {"smiley", 0x1F600, true},
        {"flag letter C", 0x1F1E8, true},
        {"joiner", 0x200D, false},
        {"emoji variation selector", 0xFE0F, false},
        {"tag letter", 0xE0067, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no colour family installed, no case counts, whatever the list expects.
        EXPECT_EQ(TextRuns::isColourEmoji(c.c), c.colour && installed);
    }
    // The two keycap marks, the skin tone and the smiley count, giving 4. The digit, the letter
    // and the two Chinese characters do not.
    EXPECT_EQ(TextRuns::colourEmoji(QStringLiteral("1\u20E3\u20E3a\U0001F3FD你好\U0001F600")),
              installed ? 4 : 0);
}

// The table agrees with the engine: every character it draws from a colour
// bitmap font after a digit counts, and none it draws from the text family
// does.
TEST(TextFonts, TheTableAgreesWithTheFontsTheEngineDrawsFrom) {
    const QFont font = Font::systemFont(14).qfont();
    const std::pair<char32_t, char32_t> ranges[] = {
        {0x20, 0x7E},       {0xA0, 0x2FF},      {0x2000, 0x2BFF}, {0x3000, 0x303F},
        {0x3200, 0x32FF},   {0x4E00, 0x4EFF},   {0xFE00, 0xFE0F}, {0xFF00, 0xFF5E},
        {0x1F000, 0x1FAFF}, {0xE0020, 0xE007F},
    };
    QStringList uncounted;
    QStringList counted;
    for (const auto& [first, last] : ranges) {
        for (char32_t c = first; c <= last; ++c) {
            const QString text = QStringLiteral("1") + character(c);
            // A hit here means the engine drew the character in colour, so the table must count
            // it.
            const bool colour = testing_support::colourGlyphsDrawn(text, font) > 0;
            if (colour && !TextRuns::isColourEmoji(c)) {
                uncounted << QString::number(c, 16);
            }
            // Starting at 1 skips the leading digit and inspects only the character under test.
            const QStringList drawing = familiesDrawing(text, 1, int(text.size()) - 1, font);
            // Flagged only when at least one run exists and every run comes from the text family,
            // yet the table counts the character.
            if (!drawing.isEmpty() && drawing.count(Font::family()) == drawing.size() &&
                TextRuns::isColourEmoji(c)) {
                counted << QString::number(c, 16);
            }
        }
    }
    EXPECT_TRUE(uncounted.isEmpty())
        << "drawn in colour, not counted: " << uncounted.join(u' ').toStdString();
    EXPECT_TRUE(counted.isEmpty())
        << "drawn from the text family, counted: " << counted.join(u' ').toStdString();
}

}  // namespace
