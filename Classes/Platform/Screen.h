#pragma once

#include <QRectF>
#include <QSizeF>

namespace platform {

// The phone screen the desktop stands in for: its size in points and its
// scale (pixels per point) — 320 × 568 at 2 unless set otherwise.
class Screen {
  public:
    static QSizeF size();
    static QRectF bounds() { return QRectF(QPointF(0, 0), size()); }
    static double scale();
    static void setSize(const QSizeF& size);
    static void setScale(double scale);
};

}  // namespace platform
