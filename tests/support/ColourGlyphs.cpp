#include "ColourGlyphs.h"

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

namespace testing_support {

namespace {

bool isColourBitmapFont(const QRawFont& font) {
    static QHash<QString, bool> known;
    auto found = known.find(font.familyName());
    if (found == known.end()) {
        found = known.insert(font.familyName(), !font.fontTable("CBLC").isEmpty());
    }
    return *found;
}

}  // namespace

int colourGlyphsDrawn(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e7);
    }
    layout.endLayout();
    int count = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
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

QString keycapText() {
    return (QStringLiteral("1") + QString(4, QChar(0x20E3))).repeated(1000);
}

QString skinToneText() {
    return QStringLiteral("a\U0001F3FD").repeated(1000);
}

}  // namespace testing_support
