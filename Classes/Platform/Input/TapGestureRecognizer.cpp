/*
 * Counts taps, each running from the first finger down to the last finger up and comparing the
 * most fingers seen with the required number. Moving more than 10 points, extra fingers or the
 * wrong finger count fail it. A tap short of the required count schedules a 0.35 s main-queue task
 * that fails and resets the recognizer. That task is cancelled by touchesBegan if the next finger
 * lands first.
 */
#include "Platform/Input/TapGestureRecognizer.h"

#include <QLineF>

#include "Platform/Input/Touch.h"

namespace platform {

namespace {

constexpr double kTapInterval = 0.35;
constexpr double kTapMovement = 10;

}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() {
    MainQueue::instance().cancel(timeout_);
}

void TapGestureRecognizer::touchesBegan(const Touches& touches) {
    GestureRecognizer::touchesBegan(touches);
    // A finger landing in time for the next tap stops the pending failure.
    MainQueue::instance().cancel(timeout_);
    timeout_ = 0;
    // The maximum rather than the current count, so a two-finger tap whose fingers land or lift
    // one at a time still counts as two.
    fingersSeen_ = std::max(fingersSeen_, numberOfTouches());
    if (numberOfTouches() > touchesRequired_) {
        setState(State::Failed);
    }
}

void TapGestureRecognizer::touchesMoved(const Touches& touches) {
    GestureRecognizer::touchesMoved(touches);
    for (const auto& t : touches) {
        if (QLineF(t->startLocation, t->location).length() > kTapMovement) {
            setState(State::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const Touches& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() != State::Possible || numberOfTouches() > 0) {
        return;
    }
    // Example: two fingers required but one tapped fails here.
    if (fingersSeen_ != touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // Cleared so the next tap of the series counts its fingers afresh.
    fingersSeen_ = 0;
    if (++taps_ >= tapsRequired_) {
        setState(Recognized);
    } else {
        failLater();
    }
}

void TapGestureRecognizer::failLater() {
    // A weak pointer, so the queued task neither keeps the recognizer alive nor uses it once
    // destroyed; weak_from_this needs shared ownership, which make provides.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timeout_ = MainQueue::instance().postAfter(kTapInterval, [weak] {
        if (auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
            self->timeout_ = 0;
            if (self->state() == State::Possible) {
                self->setState(State::Failed);
                // Resetting after the failure clears the tap count, so a later tap starts a new
                // series.
                self->reset();
            }
        }
    });
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    MainQueue::instance().cancel(timeout_);
    timeout_ = 0;
    taps_ = 0;
    fingersSeen_ = 0;
}

}  // namespace platform
