#pragma once

#include "Platform/Input/GestureRecognizer.h"

namespace platform {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1u << 0,
    SwipeDirectionLeft = 1u << 1,
    SwipeDirectionUp = 1u << 2,
    SwipeDirectionDown = 1u << 3,
};

// Recognised when the fingers travel 50 points in one of the allowed
// directions within 0.5 s, staying within half that distance of the axis.
class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    static std::shared_ptr<SwipeGestureRecognizer> make(unsigned directions, Action action = {}) {
        auto r = std::shared_ptr<SwipeGestureRecognizer>(new SwipeGestureRecognizer());
        r->setDirection(directions);
        if (action) {
            r->addTarget(std::move(action));
        }
        return r;
    }

    unsigned direction() const { return direction_; }
    void setDirection(unsigned directions) { direction_ = directions; }
    // The direction of the recognised swipe.
    unsigned recognizedDirection() const { return recognized_; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = std::max(1, n); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

  private:
    SwipeGestureRecognizer() = default;
    void evaluate();

    unsigned direction_ = SwipeDirectionRight;
    unsigned recognized_ = 0;
    int touchesRequired_ = 1;
    QPointF start_;
    double startTime_ = 0;
};

}  // namespace platform
