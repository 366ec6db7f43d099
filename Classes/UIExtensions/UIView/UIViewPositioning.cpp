/*
 * Anchor-point helpers that set the view's anchor point and, in the resets, its centre in the same
 * call.
 */
#include "UIExtensions/UIView/UIViewPositioning.h"

namespace UIView::Positioning {

void setOrigin(platform::View& view, float x, float y) {
    view.setAnchorPoint(QPointF(x, y));
}

void resetOriginToTopLeft(platform::View& view) {
    view.setAnchorPoint(QPointF(0, 0));
    view.setCenter(QPointF(0, 0));
}

void resetOriginToTopRight(platform::View& view) {
    resetOriginToTopLeft(view);
}

void resetOriginToBottomLeft(platform::View& view) {
    // Width and height are read before anything changes, so a 100 × 40 frame gives anchor and
    // centre (50, 40).
    const QRectF frame = view.frame();
    const QPointF point(static_cast<float>(frame.width() * 0.5),
                        static_cast<float>(frame.height()));
    view.setAnchorPoint(point);
    view.setCenter(QPointF(frame.width() * 0.5, frame.height()));
}

}  // namespace UIView::Positioning
