#include "ColourGlyphs.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBlock>
#include <QTextLayout>

#include "Platform/Views/OneLineLayout.h"

namespace testing_support {

namespace {

// A font with a colour bitmap table. The box the engine draws for a
// character no font has is a font of no family: asking its family's name
// would fault, so the table is asked of each.
bool isColourBitmapFont(const QRawFont& font) {
    return font.isValid() && !font.fontTable("CBLC").isEmpty();
}

int colourGlyphsOf(const QList<QGlyphRun>& runs) {
    int count = 0;
    for (const QGlyphRun& run : runs) {
        if (!isColourBitmapFont(run.rawFont())) {
            continue;
        }
        // Joiners and marks the font draws as nothing have no picture.
        for (const quint32 glyph : run.glyphIndexes()) {
            count += run.rawFont().boundingRect(glyph).isEmpty() ? 0 : 1;
        }
    }
    return count;
}

}  // namespace

int colourGlyphsDrawn(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    platform::layOutOnOneLine(layout);
    return colourGlyphsOf(layout.glyphRuns());
}

int runsShaped(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    platform::layOutOnOneLine(layout);
    int runs = 0;
    // A line's runs are its items' (the layout's own merges those of one
    // font).
    for (int i = 0; i < layout.lineCount(); ++i) {
        runs += int(layout.lineAt(i).glyphRuns().size());
    }
    return runs;
}

int colourGlyphsDrawn(const QTextBlock& block) {
    // The block's range named: a block gives no run for the default one.
    return colourGlyphsOf(block.layout()->glyphRuns(0, block.length()));
}

QString keycapText() {
    return (QStringLiteral("1") + QString(4, QChar(0x20E3))).repeated(1000);
}

QString skinToneText() {
    return QStringLiteral("a\U0001F3FD").repeated(1000);
}

}  // namespace testing_support
