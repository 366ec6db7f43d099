/*
 * Keeps an attributed copy of the label's text and draws it itself. setText rebuilds the copy with
 * no runs. setColor and setRunFont append runs after a range check. colorAt resolves which colour
 * the runs give one index. draw turns the runs into QTextLayout format ranges, lays out lines to
 * the width of the bounds and paints them clipped to the bounds. Each change to the copy asks for
 * a redraw.
 */
#include "UIExtensions/UIView/AttributedLabel.h"

#include <QPainter>
#include <QTextLayout>

#include "Platform/Content/TextRuns.h"
#include "Platform/Views/Font.h"

void AttributedLabel::setText(const QString& text) {
    platform::Label::setText(text);
    if (text.isNull()) {
        // With the copy gone, later setColor and setRunFont calls are ignored until non-null text
        // arrives.
        attString_.reset();
    } else {
        // Drawn from the same bounded form as a plain label's text.
        attString_ = AttributedString{
            platform::TextRuns::canonical(text, platform::Label::kMaxCharacters), {}};
        // Each non-null text resets the font to 18 pt, replacing any font set before.
        setFont(platform::Font::systemFont(18));
    }
    setNeedsDisplay();
}

bool AttributedLabel::isRange(int start, int length) const {
    if (!attString_) {
        return false;
    }
    const qsizetype size = attString_->string.size();
    // For a 5-character string, (3, 2) passes, (4, 2) fails at 6 > 5 and (5, 0) fails because the
    // start must be below the size. Widening to qsizetype keeps start + length from overflowing
    // int.
    return start >= 0 && length >= 0 && start < size && qsizetype(start) + length <= size;
}

void AttributedLabel::setColor(const QColor& color, int start, int length) {
    if (!isRange(start, length)) {
        return;
    }
    // Runs are appended, never merged, so the list grows with every accepted call.
    attString_->runs.append({start, length, color, std::nullopt});
    setNeedsDisplay();
}

void AttributedLabel::setRunFont(const platform::Font& runFont, int start, int length) {
    if (!isRange(start, length)) {
        return;
    }
    attString_->runs.append({start, length, QColor(), runFont});
    setNeedsDisplay();
}

QColor AttributedLabel::colorAt(int index) const {
    QColor color = textColor();
    if (attString_) {
        for (const auto& run : attString_->runs) {
            // The scan keeps the last match, so later runs win. Font-only runs carry an invalid
            // colour and are skipped.
            if (run.color.isValid() && index >= run.start && index < run.start + run.length) {
                color = run.color;
            }
        }
    }
    return color;
}

void AttributedLabel::draw(QPainter& painter, const QRectF&) {
    if (!attString_ || attString_->string.isEmpty()) {
        return;
    }
    QTextLayout layout(attString_->string, font().qfont());
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : attString_->runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.color.isValid()) {
            range.format.setForeground(run.color);
        }
        if (run.font) {
            range.format.setFont(run.font->qfont());
        }
        formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QRectF area = bounds();
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // Each line takes the full width and sits below the one before; there is no line limit, so
        // lines past the bottom are cut off by the clip.
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    painter.save();
    painter.setClipRect(area);
    // The pen supplies the colour for text that no run colours.
    painter.setPen(textColor());
    layout.draw(&painter, area.topLeft());
    painter.restore();
}
