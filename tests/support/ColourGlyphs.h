#pragma once

#include <QFont>
#include <QString>

class QTextBlock;

namespace testing_support {

// How many glyphs with a picture the engine draws from a colour bitmap font
// (one with a CBLC table) when it lays out `text` in `font` on one line: what the text
// costs in decoded pictures, as the engine itself chose its fonts.
int colourGlyphsDrawn(const QString& text, const QFont& font);
// The same for a block of a document laid out already.
int colourGlyphsDrawn(const QTextBlock& block);

// How many runs of glyphs the engine shapes apart when it lays `text` out in
// `font` on one line: one for each of its items (a run of one script,
// direction and format) and each font within one.
int runsShaped(const QString& text, const QFont& font);

// Texts any member can send whose every character after the first few is
// drawn from the colour emoji font, each glyph a picture decoded at every
// layout and draw.
// "1" and four keycap marks, 1,000 times (13 kB).
QString keycapText();
// A Latin letter with a skin tone, 1,000 times.
QString skinToneText();

}  // namespace testing_support
