#pragma once

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/GestureRecognizer.h"

namespace platform {

// Recognised when the required number of fingers tap the required number of
// times, each tap following the last within 0.35 s, without moving more than
// 10 points.
class TapGestureRecognizer : public GestureRecognizer {
  public:
    static std::shared_ptr<TapGestureRecognizer> make(Action action = {}) {
        auto r = std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
        if (action) {
            r->addTarget(std::move(action));
        }
        return r;
    }
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = std::max(1, taps); }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

  private:
    TapGestureRecognizer() = default;
    void failLater();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int fingersSeen_ = 0;
    MainQueue::TaskId timeout_ = 0;
};

}  // namespace platform
