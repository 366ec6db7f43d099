/*
 * Both values are read from DeviceInfo on every call and are not cached here.
 */
#include "Platform/Screens/Screen.h"

#include "Platform/Core/DeviceInfo.h"

namespace platform {

QSizeF Screen::size() {
    return QSizeF(DeviceInfo::screenSize());
}

double Screen::scale() {
    return DeviceInfo::screenScale();
}

}  // namespace platform
