#pragma once

#include <QRectF>

class QPainter;

namespace platform {

// The phone's status bar as the key window draws it over the top of the
// screens: carrier and signal, the time, the battery. Dark content, or
// light content when the application's status bar style asks for it.
class StatusBar {
  public:
    static constexpr double kHeight = 20;

    static void draw(QPainter& painter, const QRectF& rect);
};

}  // namespace platform
