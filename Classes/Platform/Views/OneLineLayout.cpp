/*
 * Lays out a QTextLayout as one line that never wraps.
 */
#include "Platform/Views/OneLineLayout.h"

#include <QTextOption>

namespace platform {

QTextLine layOutOnOneLine(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        // A width no text reaches, so the one line holds everything.
        line.setLineWidth(1e7);
    }
    layout.endLayout();
    return line;
}

}  // namespace platform
