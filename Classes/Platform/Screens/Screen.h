#pragma once

#include <QRectF>
#include <QSizeF>

namespace platform {

// The phone screen the desktop stands in for, as the views need it: its size
// in points and its scale (pixels per point), read from DeviceInfo (set them
// there).
class Screen {
  public:
    static QSizeF size();
    static QRectF bounds() { return QRectF(QPointF(0, 0), size()); }
    static double scale();
};

}  // namespace platform
