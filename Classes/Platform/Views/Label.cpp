/*
 * Draws a read-only text, laying out its canonical form as a TextBlock. Setters that change the
 * text's shape drop the cached block through invalidate, while colour and state setters only
 * redraw. layout rebuilds the block lazily when the cache is empty or the width changed.
 * fittingFont shrinks the font step by step for one-line labels that adjust their size, and draw
 * centres the block vertically in the bounds.
 */
#include "Platform/Views/Label.h"

#include <QPainter>

#include <cmath>

#include "Platform/Content/TextRuns.h"

namespace platform {

Label::Label() {
    setUserInteractionEnabled(false);
}

Label::Label(const QRectF& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::invalidate() {
    cache_.reset();
    setNeedsDisplay();
}

void Label::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        // The canonical form limits the layout to kMaxCharacters. Assigning text itself when
        // nothing changed lets laidOut_ share text_'s data.
        const QString laidOut = TextRuns::canonical(text, kMaxCharacters);
        laidOut_ = laidOut == text ? text : laidOut;
        invalidate();
    }
}

void Label::setFont(const Font& font) {
    font_ = font;
    invalidate();
}

void Label::setTextColor(const QColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(const QColor& color) {
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

void Label::setEnabled(bool on) {
    enabled_ = on;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    invalidate();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, the as-many-as-fit value.
    numberOfLines_ = std::max(0, lines);
    invalidate();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    invalidate();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    invalidate();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScale_ = factor;
    invalidate();
}

Font Label::fittingFont(double width) const {
    if (!adjustsFontSize_ || numberOfLines_ != 1 || width <= 0) {
        return font_;
    }
    Font font = font_;
    // The font shrinks one point at a time while the next size stays at or above this floor. A
    // 17-point font with no minimum scale has a floor of 8.5 and can go down to 9, stopping
    // earlier once the clipped single line fits the width.
    const double smallest = font_.pointSize() * (minimumScale_ > 0 ? minimumScale_ : 0.5);
    while (font.pointSize() - 1 >= smallest &&
           TextBlock(laidOut_, font, 0, 1, LineBreakMode::Clip).size().width() > width) {
        font = font.withSize(font.pointSize() - 1);
    }
    return font;
}

const TextBlock& Label::layout() const {
    const double width = bounds().width();
    // The block is cached per width, so a resize rebuilds it with a font fitted to the new width.
    if (!cache_ || cacheWidth_ != width) {
        cache_ = std::make_unique<TextBlock>(laidOut_, fittingFont(width), width, numberOfLines_,
                                             lineBreakMode_, alignment_);
        cacheWidth_ = width;
    }
    return *cache_;
}

QRectF Label::textRectForBounds(const QRectF& bounds, int lines) const {
    // Builds a separate block instead of using the cache, since lines may differ from
    // numberOfLines_.
    const TextBlock block(laidOut_, fittingFont(bounds.width()), bounds.width(), lines,
                          lineBreakMode_, alignment_);
    const QSizeF size = block.size();
    double x = bounds.x();
    // The horizontal position follows the alignment: an 80-point text in 200-point bounds,
    // centred, starts at x + 60.
    if (alignment_ == TextAlignment::Center) {
        x += (bounds.width() - size.width()) / 2;
    } else if (alignment_ == TextAlignment::Right) {
        x += bounds.width() - size.width();
    }
    return QRectF(x, bounds.y() + (bounds.height() - size.height()) / 2, size.width(),
                  size.height());
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    // One-line labels pass width 0 instead of the offered width. The set font_ is measured, not
    // the shrunk one.
    const double width = numberOfLines_ == 1 ? 0 : size.width();
    const TextBlock block(laidOut_, font_, width, numberOfLines_, LineBreakMode::WordWrap);
    return QSizeF(std::ceil(block.size().width()), std::ceil(block.size().height()));
}

void Label::draw(QPainter& painter, const QRectF&) {
    if (text_.isEmpty()) {
        return;
    }
    const TextBlock& block = layout();
    const QRectF b = bounds();
    QColor color = textColor_;
    // A highlight colour wins over the disabled grey; a disabled label without one draws in a
    // fixed grey.
    if (highlighted_ && highlightedTextColor_.isValid()) {
        color = highlightedTextColor_;
    } else if (!enabled_) {
        color = QColor(0x99, 0x99, 0x99);
    }
    block.draw(painter, QPointF(b.x(), b.y() + (b.height() - block.size().height()) / 2), color);
}

}  // namespace platform
