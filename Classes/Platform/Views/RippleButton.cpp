/*
 * Draws the ripple of each touch. The constructor puts a non-interactive layer view beneath the
 * button's existing subviews. beginTracking adds a circle to that layer at a tenth of its size and
 * animates it to full size. endTracking, or the next touch, passes the circle to fadeOut, which
 * fades it and removes it. Only the current touch's circle is held strongly; a fading circle is
 * reached through a weak pointer, so its animation does not keep it alive.
 */
#include "Platform/Views/RippleButton.h"

#include <QTransform>

#include <algorithm>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Input/Touch.h"

namespace platform {

namespace {

constexpr double kStartScale = 0.1;

}  // namespace

// Index 0 puts the layer below every subview already present, so circles stay under the title and
// image.
RippleButton::RippleButton(const QRectF& frame, bool raised) : Button(frame), raised_(raised) {
    layer_ = View::make(QRectF(QPointF(0, 0), frame.size()));
    layer_->setUserInteractionEnabled(false);
    layer_->setClipsToBounds(true);
    insertSubview(layer_, 0);
    if (raised_) {
        setShadowColor(Qt::black);
        setShadowOpacity(0.3);
        setShadowOffset(QSizeF(0, 1));
        setShadowRadius(2);
    }
}

void RippleButton::setRipplesBeyondBounds(bool on) {
    beyondBounds_ = on;
    layer_->setClipsToBounds(!on);
}

// Following the bounds and corner radius keeps the layer's clipping matched to the button's
// rounded shape.
void RippleButton::layoutSubviews() {
    Button::layoutSubviews();
    layer_->setFrame(QRectF(QPointF(0, 0), bounds().size()));
    layer_->setCornerRadius(cornerRadius());
}

bool RippleButton::beginTracking(const Touch& touch) {
    // A circle still held from an earlier touch starts fading here instead of being dropped while
    // visible.
    fadeOut();
    const QSizeF size = bounds().size();
    // Example: a 120×40 button with diameter 0 gets a 120-point circle.
    const double diameter =
        tapCircleDiameter_ > 0 ? tapCircleDiameter_ : std::max(size.width(), size.height());
    const QPointF origin = fromTapLocation_ ? touch.locationInView(this) : bounds().center();
    circle_ = View::make(QRectF(0, 0, diameter, diameter));
    circle_->setCenter(origin);
    circle_->setCornerRadius(diameter / 2);
    circle_->setBackgroundColor(tapCircleColor_);
    circle_->setUserInteractionEnabled(false);
    circle_->setTransform(QTransform::fromScale(kStartScale, kStartScale));
    layer_->addSubview(circle_);
    auto circle = circle_;
    View::animate(kSpreadDuration, 0, AnimationOptionAllowUserInteraction,
                  [circle] { circle->setTransform(QTransform()); });
    return Button::beginTracking(touch);
}

void RippleButton::endTracking(const Touch* touch) {
    fadeOut();
    Button::endTracking(touch);
}

void RippleButton::fadeOut() {
    if (!circle_) {
        return;
    }
    // circle_ is cleared before the fade starts, so tapCircle() is null as soon as the finger
    // lifts.
    std::weak_ptr<View> fading = circle_;
    circle_.reset();
    View::animate(
        kFadeDuration, 0, AnimationOptionAllowUserInteraction,
        [fading] {
            if (auto circle = fading.lock()) {
                circle->setAlpha(0);
            }
        },
        [fading](bool) {
            if (auto circle = fading.lock()) {
                circle->removeFromSuperview();
            }
        });
}

}  // namespace platform
