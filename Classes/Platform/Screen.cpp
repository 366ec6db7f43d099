#include "Platform/Screen.h"

namespace platform {

namespace {

QSizeF g_size(320, 568);
double g_scale = 2.0;

}  // namespace

QSizeF Screen::size() {
    return g_size;
}

double Screen::scale() {
    return g_scale;
}

void Screen::setSize(const QSizeF& size) {
    if (!size.isEmpty()) {
        g_size = size;
    }
}

void Screen::setScale(double scale) {
    if (scale > 0) {
        g_scale = scale;
    }
}

}  // namespace platform
