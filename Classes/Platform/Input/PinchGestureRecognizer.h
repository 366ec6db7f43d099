#pragma once

#include "Platform/Input/GestureRecognizer.h"

namespace platform {

// Two fingers: begins when their distance has changed by 4 points, then
// reports the scale (distance now / distance at the start) as Changed, and
// Ended when a finger lifts.
class PinchGestureRecognizer : public GestureRecognizer {
  public:
    static std::shared_ptr<PinchGestureRecognizer> make(Action action = {}) {
        auto r = std::shared_ptr<PinchGestureRecognizer>(new PinchGestureRecognizer());
        if (action) {
            r->addTarget(std::move(action));
        }
        return r;
    }

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }  // scale per second

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

  private:
    PinchGestureRecognizer() = default;
    double distance() const;

    double startDistance_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace platform
