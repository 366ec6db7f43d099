#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The installed font families text is drawn in, and which characters the
// engine draws from a colour bitmap font.
//
// Text is drawn in textFamily(), with emojiFamily() behind it and then the
// system's fallback families. A colour bitmap font (one whose glyphs are PNG
// pictures, with a CBLC table) costs a picture decoded for each of its
// glyphs at every layout and every draw: the engine keeps no glyph cache for
// it. isColourGlyph() is true for each character that textFamily() lacks
// and some installed colour bitmap font has, whatever comes before it (a
// keycap mark or a skin tone after a digit or a letter is drawn from the
// colour font too). Left out are the characters the engine never draws:
// controls and the default-ignorable ones (joiners, variation selectors,
// tags). With no colour bitmap font installed, no character is one.
//
// What the fonts hold is read from their character maps once, by whichever
// thread asks first (the others wait for it), and read without a lock after.
// Before a QGuiApplication exists nothing is a colour glyph and nothing is
// kept. Any thread.
class TextFonts {
  public:
    // The installed family that covers Chinese text draws everything.
    static QString textFamily();
    // The installed colour emoji family every font falls back to (empty
    // when none is installed).
    static QString emojiFamily();

    static bool isColourGlyph(char32_t c);
    // Whether the engine draws the character from textFamily(), or draws
    // nothing for it: any other is drawn from another font, a run of its
    // own. Before a QGuiApplication every character is.
    static bool isTextGlyph(char32_t c);
    // The installed colour bitmap families (empty before a QGuiApplication).
    static QStringList colourFamilies();
};

}  // namespace platform
