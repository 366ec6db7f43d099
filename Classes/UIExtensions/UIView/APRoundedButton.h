#pragma once

#include <QPainterPath>

#include "Platform/Views/Button.h"

// A button with some of its corners rounded, chosen by `style` (set where the
// button is loaded; rounding happens in awakeFromNib). The rounding is the
// view's shape mask over the bounds: background, drawing, title and image show
// only inside it.
class APRoundedButton : public platform::Button {
  public:
    enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
    static constexpr unsigned kAllCorners = TopLeft | TopRight | BottomLeft | BottomRight;
    static constexpr double kRadiusX = 20;
    static constexpr double kRadiusY = 30;

    using platform::Button::Button;

    qint32 style() const { return style_; }
    void setStyle(qint32 style) { style_ = style; }

    // The corners a style rounds (any unknown style rounds all four).
    static unsigned cornersForStyle(qint32 style);
    // The bounds with those corners rounded by (20, 30).
    static QPainterPath maskPathFor(const QRectF& bounds, unsigned corners);

    // Rounds the corners of `style` over the current bounds (the nib loader
    // calls it once the button's tree is made).
    void awakeFromNib() override;

  private:
    qint32 style_ = 0;
};
