/*
 * Declares the long-press recognizer: its press duration, allowed movement and finger count, plus
 * the overrides and timer that drive it.
 */
#pragma once

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/GestureRecognizer.h"

namespace platform {

// Begins when the fingers stay down for minimumPressDuration (0.5 s) without
// moving more than allowableMovement (10 points); then reports moves as
// Changed and the lift as Ended.
class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    // The constructor is private, so recognizers come only from here, always inside a shared_ptr;
    // the timer's weak_from_this depends on that.
    static std::shared_ptr<LongPressGestureRecognizer> make(Action action = {}) {
        auto r = std::shared_ptr<LongPressGestureRecognizer>(new LongPressGestureRecognizer());
        if (action) {
            r->addTarget(std::move(action));
        }
        return r;
    }
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    // Counts below 1 become 1.
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = std::max(1, n); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

  private:
    LongPressGestureRecognizer() = default;

    double minimumDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    // 0 means no timer is pending.
    MainQueue::TaskId timer_ = 0;
};

}  // namespace platform
