/*
 * Times a press and drives the long-press states from touches and a main-queue timer. A timer
 * starts once exactly the required number of fingers is down and fires Began only if the
 * recognizer is still Possible with touches down. Moving too far from a start point, or lifting
 * too early, fails it. Later moves report Changed and the last lift reports Ended. Reset and
 * destruction cancel any pending timer.
 */
#include "Platform/Input/LongPressGestureRecognizer.h"

#include <QLineF>

#include "Platform/Input/Touch.h"

namespace platform {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    MainQueue::instance().cancel(timer_);
}

void LongPressGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    // Only a recognizer that is still Possible times the press; fingers added after Began do
    // nothing here.
    if (state() != State::Possible) {
        return;
    }
    // Each new finger restarts the timer, so the duration counts from the last one down.
    MainQueue::instance().cancel(timer_);
    timer_ = 0;
    if (numberOfTouches() > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    if (numberOfTouches() == touchesRequired_) {
        // The timer holds only a weak pointer, so it does not keep a released recognizer alive.
        // The cast is valid because make only creates this type.
        std::weak_ptr<GestureRecognizer> weak = weak_from_this();
        timer_ = MainQueue::instance().postAfter(minimumDuration_, [weak] {
            if (auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) {
                self->timer_ = 0;
                // The state is checked again because the press may have failed or been reset
                // before the timer fired.
                if (self->state() == State::Possible && self->numberOfTouches() > 0) {
                    self->setState(State::Began);
                }
            }
        });
    }
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == State::Possible) {
        for (const auto& t : touches) {
            // Distance is measured from where each touch began, not from its previous position.
            if (QLineF(t->startLocation, t->location).length() > allowableMovement_) {
                MainQueue::instance().cancel(timer_);
                timer_ = 0;
                setState(State::Failed);
                return;
            }
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches& touches) {
    GestureRecognizer::touchesEnded(touches);
    // Nothing happens until every finger has lifted.
    if (numberOfTouches() > 0) {
        return;
    }
    MainQueue::instance().cancel(timer_);
    timer_ = 0;
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        // A lift before the timer fires means the press was too short.
        setState(State::Failed);
    }
}

void LongPressGestureRecognizer::reset() {
    GestureRecognizer::reset();
    MainQueue::instance().cancel(timer_);
    timer_ = 0;
}

}  // namespace platform
