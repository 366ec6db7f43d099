/*
 * Tracks a recognizer's touches and state, and orders it against the recognizers it must wait for.
 * A move out of Possible into Began or Ended goes through setState, which can fail it or park it
 * in deferred_ until each required recognizer finishes. commit applies a state, runs the actions
 * and observer, then tells every waiting recognizer through otherFinished.
 * requireGestureRecognizerToFail links both sides with weak pointers.
 */
#include "Platform/Input/GestureRecognizer.h"

#include <algorithm>

#include "Platform/Input/Touch.h"

namespace platform {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling stops a gesture in progress; a recognizer still Possible keeps its state until it
    // tries to start.
    if (!enabled && (state_ == State::Began || state_ == State::Changed)) {
        setState(State::Cancelled);
    }
}

void GestureRecognizer::requireGestureRecognizerToFail(std::shared_ptr<GestureRecognizer> other) {
    if (other && other.get() != this) {
        other->waiting_.push_back(weak_from_this());
        mustFail_.push_back(other);
    }
}

QPointF GestureRecognizer::centroid() const {
    if (touches_.empty()) {
        // With no touches left, the centroid taken before the last touches ended still answers.
        return lastCentroid_;
    }
    QPointF sum;
    for (const auto& t : touches_) {
        sum += t->location;
    }
    return sum / double(touches_.size());
}

QPointF GestureRecognizer::locationInView(const View* view) const {
    const QPointF c = centroid();
    return view == nullptr ? c : view->convertPointFrom(c, nullptr);
}

void GestureRecognizer::touchesBegan(const Touches& touches) {
    for (const auto& t : touches) {
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) {
            touches_.push_back(t);
        }
    }
    lastCentroid_ = centroid();
}

void GestureRecognizer::touchesMoved(const Touches&) {
    lastCentroid_ = centroid();
}

void GestureRecognizer::touchesEnded(const Touches& touches) {
    // Taken before removal, so the ending touches still count in the last centroid.
    lastCentroid_ = centroid();
    for (const auto& t : touches) {
        touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
    }
}

void GestureRecognizer::touchesCancelled(const Touches& touches) {
    touchesEnded(touches);
    if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    } else if (state_ == State::Possible) {
        setState(State::Failed);
    }
}

void GestureRecognizer::reset() {
    state_ = State::Possible;
    touches_.clear();
    deferred_.reset();
}

void GestureRecognizer::setState(State state) {
    // Only a start from Possible is gated; every other change, such as Changed, Cancelled or
    // Failed, commits at once.
    const bool starting =
        state_ == State::Possible && (state == State::Began || state == State::Ended);
    if (starting) {
        if (!enabled_ || (shouldBegin && !shouldBegin(*this))) {
            commit(State::Failed);
            return;
        }
        bool waiting = false;
        // Required recognizers that are gone are ignored. One still Possible makes this one wait,
        // and one in any state but Failed makes it fail.
        for (const auto& weak : mustFail_) {
            auto other = weak.lock();
            if (!other) {
                continue;
            }
            if (other->state_ == State::Possible) {
                waiting = true;
            } else if (other->state_ != State::Failed) {
                commit(State::Failed);
                return;
            }
        }
        if (waiting) {
            // The state stays Possible while the wanted state is parked.
            deferred_ = state;
            return;
        }
    }
    commit(state);
}

void GestureRecognizer::commit(State state) {
    // Holds a reference so that an action dropping the last owner cannot destroy this object
    // mid-call.
    auto keep = shared_from_this();
    state_ = state;
    if (state != State::Failed && state != State::Possible) {
        const auto actions = actions_;
        for (const auto& action : actions) {
            action(*this);
        }
    }
    if (observer_) {
        observer_(*this);
    }
    // Began counts as finishing too, so a waiter fails as soon as a recognizer it requires begins.
    if (state != State::Possible && state != State::Changed) {
        const auto waiting = waiting_;
        for (const auto& weak : waiting) {
            if (auto other = weak.lock()) {
                other->otherFinished(*this);
            }
        }
    }
}

void GestureRecognizer::otherFinished(GestureRecognizer& other) {
    if (!deferred_) {
        return;
    }
    if (other.state_ != State::Failed) {
        deferred_.reset();
        commit(State::Failed);
        return;
    }
    // Commits the parked state only once every live required recognizer has failed.
    for (const auto& weak : mustFail_) {
        auto required = weak.lock();
        if (required && required->state_ != State::Failed) {
            return;
        }
    }
    const State state = *deferred_;
    deferred_.reset();
    commit(state);
    // A discrete gesture that waited is over as soon as it is told.
}

}  // namespace platform
