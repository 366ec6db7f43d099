#pragma once

#include <QColor>
#include <QRectF>

#include <memory>

#include "Platform/Views/Button.h"

namespace platform {

// A "paper" button: a touch on it spreads a circle of the tap-circle colour
// from the touch point (or from the button's centre) while the finger is
// down, and the circle fades out once the finger lifts or the touch is
// cancelled. The circle lies above the button's background and below its
// title and image; it is clipped to the button's rounded bounds unless it may
// spread beyond them. A raised button also casts a shadow.
//
// The circle's views belong to the button; nothing outlives it. Main thread
// only; all timing comes from platform::MainQueue.
class RippleButton : public Button {
  public:
    static constexpr double kSpreadDuration = 0.3;
    static constexpr double kFadeDuration = 0.3;

    explicit RippleButton(const QRectF& frame = QRectF(), bool raised = false);

    bool isRaised() const { return raised_; }
    QColor tapCircleColor() const { return tapCircleColor_; }
    void setTapCircleColor(const QColor& color) { tapCircleColor_ = color; }
    bool ripplesFromTapLocation() const { return fromTapLocation_; }
    void setRipplesFromTapLocation(bool on) { fromTapLocation_ = on; }
    bool ripplesBeyondBounds() const { return beyondBounds_; }
    void setRipplesBeyondBounds(bool on);
    // 0 (the default): the larger side of the button.
    double tapCircleDiameter() const { return tapCircleDiameter_; }
    void setTapCircleDiameter(double diameter) { tapCircleDiameter_ = diameter; }

    // The circle of the touch in progress, while the finger is down.
    View* tapCircle() const { return circle_.get(); }
    // The view that holds the circles (clipping them unless they may spread
    // beyond the bounds).
    View* rippleLayer() const { return layer_.get(); }

    void layoutSubviews() override;

  protected:
    bool beginTracking(const Touch& touch) override;
    void endTracking(const Touch* touch) override;

  private:
    void fadeOut();

    bool raised_;
    QColor tapCircleColor_ = QColor(255, 255, 255, 77);
    bool fromTapLocation_ = true;
    bool beyondBounds_ = false;
    double tapCircleDiameter_ = 0;
    std::shared_ptr<View> layer_;
    std::shared_ptr<View> circle_;
};

}  // namespace platform
