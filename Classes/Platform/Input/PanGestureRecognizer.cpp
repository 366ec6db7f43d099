/*
 * Tracks a dragging finger's translation from a start point and a smoothed velocity, both in
 * window coordinates. Both can be read in any view's coordinates through mapVector. touchesBegan
 * fixes the start point and resets the velocity sample point. touchesMoved updates the velocity
 * and begins the pan once it has moved far enough, then reports Changed. touchesEnded ends or
 * fails it once every finger is up.
 */
#include "Platform/Input/PanGestureRecognizer.h"

#include <QLineF>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Touch.h"

namespace platform {

namespace {

// Distance in points the centroid must move from the start point before the pan begins.
constexpr double kPanHysteresis = 10;

}  // namespace

// Mapping both the origin and the vector and then subtracting cancels the view's offset, so only
// its scale and rotation apply to the vector.
QPointF PanGestureRecognizer::mapVector(const QPointF& v, const View* view) const {
    if (view == nullptr) {
        return v;
    }
    const QPointF a = view->convertPointFrom(QPointF(0, 0), nullptr);
    const QPointF b = view->convertPointFrom(v, nullptr);
    return b - a;
}

QPointF PanGestureRecognizer::translationInView(const View* view) const {
    return mapVector(centroid() - start_, view);
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View* view) {
    // Moving the start point makes the current translation read as the given value. Passing (0, 0)
    // sets start_ to the current centroid.
    const QPointF inWindow = view == nullptr ? translation
                                             : view->convertPointTo(translation, nullptr) -
                                                   view->convertPointTo(QPointF(0, 0), nullptr);
    start_ = centroid() - inWindow;
}

QPointF PanGestureRecognizer::velocityInView(const View* view) const {
    return mapVector(velocity_, view);
}

void PanGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    // A finger added mid-pan keeps the start point, but the sample point is reset so the
    // centroid's jump does not spike the velocity.
    if (state() == State::Possible) {
        start_ = centroid();
    }
    lastPoint_ = centroid();
    lastTime_ = MainQueue::instance().now();
}

void PanGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    const QPointF c = centroid();
    const double now = MainQueue::instance().now();
    // Events with the same timestamp are skipped, avoiding a division by zero.
    if (now > lastTime_) {
        const QPointF v = (c - lastPoint_) / (now - lastTime_);
        // This keeps 80% of the newest sample. Example: a velocity of (100, 0) and a new sample of
        // (200, 0) give (180, 0).
        velocity_ = velocity_ * 0.2 + v * 0.8;
    }
    lastPoint_ = c;
    lastTime_ = now;
    if (state() == State::Possible) {
        // The pan begins only with enough fingers down and once the centroid is 10 points or more
        // from the start.
        if (numberOfTouches() >= minimumTouches_ && QLineF(start_, c).length() >= kPanHysteresis) {
            setState(State::Began);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (numberOfTouches() > 0) {
        return;
    }
    // A last move more than 0.1 s before the lift zeroes the velocity.
    if (MainQueue::instance().now() - lastTime_ > 0.1) {
        velocity_ = QPointF();  // the finger rested before lifting
    }
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    velocity_ = QPointF();
}

}  // namespace platform
