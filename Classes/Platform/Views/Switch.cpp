/*
 * Draws a fixed-size on/off switch and flips it when a touch ends inside it, sending ValueChanged.
 * The setters only store a value and ask for a redraw.
 */
#include "Platform/Views/Switch.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

Switch::Switch() : Switch(QRectF(0, 0, 51, 31)) {}

// The frame's size is dropped; only its origin is kept.
Switch::Switch(const QRectF& frame) : Control(QRectF(frame.topLeft(), QSizeF(51, 31))) {}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const QColor& color) {
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(const QColor& color) {
    thumbTint_ = color;
    setNeedsDisplay();
}

QSizeF Switch::sizeThatFits(const QSizeF&) const {
    return QSizeF(51, 31);
}

void Switch::endTracking(const Touch* touch) {
    // A touch that ends outside the switch, or a null touch, leaves the value and sends nothing.
    if (touch != nullptr && isTouchInside()) {
        setOn(!on_, true);
        sendActions(ControlEventValueChanged);
    }
}

void Switch::draw(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    const double r = b.height() / 2;
    QPainterPath track;
    track.addRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    if (on_) {
        painter.fillPath(track, onTint_);
    } else {
        painter.fillPath(track, Qt::white);
        painter.setPen(QPen(QColor(0xE5, 0xE5, 0xE5), 1.5));
        painter.drawPath(track);
    }
    // The thumb is the height minus 3 across, inset 1.5 points. With the 31-point height it is 28
    // across, at x 1.5 when off and at x 21.5 when on.
    const double d = b.height() - 3;
    const QRectF thumb(on_ ? b.right() - d - 1.5 : b.left() + 1.5, b.top() + 1.5, d, d);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(isHighlighted() ? thumbTint_.darker(105) : thumbTint_);
    painter.drawEllipse(thumb);
}

}  // namespace platform
