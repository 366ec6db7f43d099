/*
 * Draws and animates the spinning indicator. The style sets the colour and a square side of 37 or
 * 20, keeping the view's centre. startAnimating shows the view and schedules a repeating timer at
 * twelve ticks a second that advances step_ and asks for a redraw. stopAnimating invalidates that
 * timer and hides the view when hidesWhenStopped_ is set. draw fades each spoke by how many steps
 * ago it was the bright one.
 */
#include "Platform/Views/ActivityIndicator.h"

#include <QPainter>

#include <numbers>

#include "Platform/Core/MainQueue.h"

namespace platform {

ActivityIndicator::ActivityIndicator(Style style) : style_(style) {
    setUserInteractionEnabled(false);
    // setStyle runs even though style_ is already set, so the colour and the bounds are worked out
    // in one place.
    setStyle(style);
    // The view starts hidden because hidesWhenStopped_ defaults to true and the indicator starts
    // stopped.
    setHidden(true);
}

ActivityIndicator::~ActivityIndicator() {
    if (timer_) {
        timer_->invalidate();
    }
}

void ActivityIndicator::setStyle(Style style) {
    style_ = style;
    color_ = style == Style::Gray ? QColor(0x99, 0x99, 0x99) : QColor(Qt::white);
    // The centre is read before the resize and restored after it, so a change of style grows or
    // shrinks the view in place.
    const QPointF c = center();
    const double side = style == Style::WhiteLarge ? 37 : 20;
    setBounds(QRectF(0, 0, side, side));
    setCenter(c);
}

void ActivityIndicator::setColor(const QColor& color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // While animating the view stays visible; the setting takes effect at the next stop.
    if (!animating_) {
        setHidden(on);
    }
}

void ActivityIndicator::startAnimating() {
    if (animating_) {
        return;
    }
    animating_ = true;
    setHidden(false);
    // The timer holds only a weak reference, so it does not keep the indicator alive. Once the
    // view is gone, the next tick invalidates the timer.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::scheduled(1.0 / 12, true, [weak](Timer& t) {
        auto self = std::static_pointer_cast<ActivityIndicator>(weak.lock());
        if (!self) {
            t.invalidate();
            return;
        }
        // Steps wrap modulo 12: after 11 the next tick gives 0.
        self->step_ = (self->step_ + 1) % 12;
        self->setNeedsDisplay();
    });
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

QSizeF ActivityIndicator::sizeThatFits(const QSizeF&) const {
    const double side = style_ == Style::WhiteLarge ? 37 : 20;
    return QSizeF(side, side);
}

void ActivityIndicator::draw(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    const double r = std::min(b.width(), b.height()) / 2;
    painter.save();
    painter.translate(b.center());
    for (int i = 0; i < 12; ++i) {
        QColor c = color_;
        // age counts the steps since spoke i was bright. With step_ 3, spoke 3 has age 0 and full
        // alpha, and spoke 4 has age 11 and alpha 1 - 11/14, about 0.21, so no spoke is fully
        // transparent.
        const int age = (step_ - i + 12) % 12;
        c.setAlphaF(float(1.0 - age / 14.0));
        painter.setPen(QPen(c, r * 0.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -r * 0.5), QPointF(0, -r * 0.9));
        // Each of the 12 spokes is turned a further 30 degrees, which makes a full circle.
        painter.rotate(30);
    }
    painter.restore();
}

}  // namespace platform
