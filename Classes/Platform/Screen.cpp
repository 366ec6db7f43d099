/*
 * Answers the screen's size and scale by asking DeviceInfo for both.
 */
#include "Platform/Screen.h"

#include "Platform/DeviceInfo.h"

namespace platform {

QSizeF Screen::size() {
    return QSizeF(DeviceInfo::screenSize());
}

double Screen::scale() {
    return DeviceInfo::screenScale();
}

}  // namespace platform
