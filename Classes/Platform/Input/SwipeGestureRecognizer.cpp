/*
 * Measures how far the centroid of the fingers has moved from where, and when, the first finger
 * landed. On each move and at lift it decides whether that travel is a swipe in an allowed
 * direction. evaluate holds the whole decision: touchesMoved and touchesEnded call it,
 * touchesBegan records the start, and more fingers than required fail at once.
 */
#include "Platform/Input/SwipeGestureRecognizer.h"

#include <cmath>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Touch.h"

namespace platform {

namespace {

constexpr double kSwipeDistance = 50;
constexpr double kSwipeTime = 0.5;

}  // namespace

void SwipeGestureRecognizer::touchesBegan(const Touches& touches) {
    // Read before the base call counts the new fingers, so the start is taken only for the first
    // finger of a sequence.
    const bool first = numberOfTouches() == 0;
    GestureRecognizer::touchesBegan(touches);
    if (first) {
        start_ = centroid();
        startTime_ = MainQueue::instance().now();
    }
    if (numberOfTouches() > touchesRequired_) {
        setState(State::Failed);
    }
}

void SwipeGestureRecognizer::evaluate() {
    if (state() != State::Possible || numberOfTouches() != touchesRequired_) {
        return;
    }
    if (MainQueue::instance().now() - startTime_ > kSwipeTime) {
        setState(State::Failed);
        return;
    }
    const QPointF d = centroid() - start_;
    const double ax = std::abs(d.x()), ay = std::abs(d.y());
    unsigned dir = 0;
    // Example: d = (60, 25) gives ax 60 ≥ 50 and 25 ≤ 30, so Right. With d = (60, 35), neither
    // branch matches and the gesture stays Possible until the time limit or the lift.
    if (ax >= kSwipeDistance && ay <= ax / 2) {
        dir = d.x() > 0 ? SwipeDirectionRight : SwipeDirectionLeft;
    } else if (ay >= kSwipeDistance && ax <= ay / 2) {
        dir = d.y() > 0 ? SwipeDirectionDown : SwipeDirectionUp;
    }
    if (dir == 0) {
        return;
    }
    // A clear swipe in a direction not allowed fails at once rather than waiting.
    if ((direction_ & dir) != 0) {
        recognized_ = dir;
        setState(Recognized);
    } else {
        setState(State::Failed);
    }
}

void SwipeGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    evaluate();
}

void SwipeGestureRecognizer::touchesEnded(const Touches& touches) {
    // Evaluated before the base call drops the lifting fingers, so their last position still
    // counts with the full finger count.
    evaluate();
    GestureRecognizer::touchesEnded(touches);
    if (state() == State::Possible && numberOfTouches() == 0) {
        setState(State::Failed);
    }
}

void SwipeGestureRecognizer::reset() {
    GestureRecognizer::reset();
    recognized_ = 0;
}

}  // namespace platform
