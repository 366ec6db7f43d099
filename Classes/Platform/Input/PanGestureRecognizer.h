#pragma once

#include <QPointF>

#include "Platform/Input/GestureRecognizer.h"

namespace platform {

// Begins once the fingers have moved 10 points, then reports every move as
// Changed and the lift as Ended. Translation and velocity are measured in the
// coordinates of a given view.
class PanGestureRecognizer : public GestureRecognizer {
  public:
    static std::shared_ptr<PanGestureRecognizer> make(Action action = {}) {
        auto r = std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer());
        if (action) {
            r->addTarget(std::move(action));
        }
        return r;
    }

    QPointF translationInView(const View* view) const;
    void setTranslation(const QPointF& translation, const View* view);
    // Points per second, from the last moves.
    QPointF velocityInView(const View* view) const;
    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int n) { minimumTouches_ = std::max(1, n); }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

  protected:
    PanGestureRecognizer() = default;

  private:
    QPointF mapVector(const QPointF& v, const View* view) const;

    QPointF start_;     // window coordinates
    QPointF velocity_;  // window coordinates per second
    QPointF lastPoint_;
    double lastTime_ = 0;
    int minimumTouches_ = 1;
};

}  // namespace platform
