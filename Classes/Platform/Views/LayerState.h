#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace platform {

// The animatable state of a view: what a block animation or a layer animation
// can move. A view keeps two of them: the model (what the setters wrote, the
// end state of every animation) and the presentation (what is on screen right
// now, computed from the model and the animations in flight).
struct LayerState {
    QPointF position;        // the anchor point's place in the superview
    QRectF bounds;           // the view's own coordinate space
    QTransform transform;    // around the anchor point
    double opacity = 1.0;    // alpha
    QColor backgroundColor;  // invalid = clear
};

}  // namespace platform
