#pragma once

#include "Platform/Views/View.h"

// Anchor-point helpers.
namespace UIView::Positioning {

// The anchor point becomes (x, y).
void setOrigin(platform::View& view, float x, float y);
// Anchor point (0, 0), then centre (0, 0): the view's top-left corner sits at
// the superview's origin.
void resetOriginToTopLeft(platform::View& view);
// Does exactly what resetOriginToTopLeft does.
void resetOriginToTopRight(platform::View& view);
// Anchor point (frame width / 2, frame height), then the centre at that same
// point.
void resetOriginToBottomLeft(platform::View& view);

}  // namespace UIView::Positioning
