#pragma once

#include <QRectF>

namespace platform {

// Distances in from each edge of a rectangle, in points.
struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;

    QRectF inset(const QRectF& rect) const {
        return QRectF(rect.x() + left, rect.y() + top, rect.width() - left - right,
                      rect.height() - top - bottom);
    }
    bool operator==(const EdgeInsets&) const = default;
};

}  // namespace platform
