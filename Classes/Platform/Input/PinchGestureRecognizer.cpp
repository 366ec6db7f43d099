/*
 * Tracks two fingers and turns the change in their distance into a scale relative to the distance
 * when the second finger landed. It also measures how fast that scale changes per second on the
 * main queue's clock. touchesBegan records the start distance; touchesMoved computes scale and
 * velocity and moves the state from Possible to Began to Changed; touchesEnded ends or fails the
 * gesture; reset returns the scale to 1. A third finger while still Possible fails the gesture.
 */
#include "Platform/Input/PinchGestureRecognizer.h"

#include <QLineF>

#include <cmath>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Touch.h"

namespace platform {

double PinchGestureRecognizer::distance() const {
    if (touches().size() < 2) {
        return 0;
    }
    return QLineF(touches()[0]->location, touches()[1]->location).length();
}

void PinchGestureRecognizer::setScale(double scale) {
    // Keeps following the fingers from the new value.
    if (scale > 0 && distance() > 0) {
        // Example: fingers 200 apart and scale set to 2 give startDistance_ 100, so the next move
        // at 200 still reports 2. With fewer than two fingers the distance is 0, and a scale of 0
        // or less is rejected; either would give a zero or negative start.
        startDistance_ = distance() / scale;
    }
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    if (numberOfTouches() > 2 && state() == State::Possible) {
        setState(State::Failed);
        return;
    }
    if (numberOfTouches() == 2) {
        startDistance_ = distance();
        lastTime_ = MainQueue::instance().now();
    }
}

void PinchGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    // startDistance_ stays 0 until two fingers have landed, so no scale is divided out before
    // then.
    if (numberOfTouches() != 2 || startDistance_ <= 0) {
        return;
    }
    const double now = MainQueue::instance().now();
    const double scale = distance() / startDistance_;
    if (now > lastTime_) {
        // Example: scale going from 1.0 to 1.2 over 0.1 s gives a velocity of 2 per second.
        velocity_ = (scale - scale_) / (now - lastTime_);
    }
    lastTime_ = now;
    if (state() == State::Possible) {
        // Example: fingers that started 100 apart begin the gesture at 104 apart (scale 1.04); at
        // 103 apart the gesture stays Possible.
        if (std::abs(distance() - startDistance_) >= 4) {
            scale_ = scale;
            setState(State::Began);
        }
        return;
    }
    scale_ = scale;
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const Touches& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible && numberOfTouches() == 0) {
        setState(State::Failed);
    }
}

void PinchGestureRecognizer::reset() {
    GestureRecognizer::reset();
    scale_ = 1;
    velocity_ = 0;
    startDistance_ = 0;
}

}  // namespace platform
