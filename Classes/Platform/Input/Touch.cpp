/*
 * Converts a touch's stored window coordinates into a given view's space; a null view gets window
 * coordinates unchanged.
 */
#include "Platform/Input/Touch.h"

#include "Platform/Views/View.h"

namespace platform {

QPointF Touch::locationInView(const View* v) const {
    return v == nullptr ? location : v->convertPointFrom(location, nullptr);
}

QPointF Touch::previousLocationInView(const View* v) const {
    return v == nullptr ? previousLocation : v->convertPointFrom(previousLocation, nullptr);
}

}  // namespace platform
