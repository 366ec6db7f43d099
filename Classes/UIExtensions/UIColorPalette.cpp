/*
 * Defines the named colours. Each one is a fresh QColor built from 0-255 components through a
 * single-precision helper. yf_greenColor alone is given directly as fractions.
 */
#include "UIExtensions/UIColorPalette.h"

namespace UIColor {

namespace {

// Components are 0-255 values divided by 255 in single precision.
QColor rgb(int red, int green, int blue, float alpha = 1.0f) {
    // For example, 223 / 255 gives about 0.8745 for the red of the main colour.
    return QColor::fromRgbF(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                            static_cast<float>(blue) / 255.0f, alpha);
}

}  // namespace

QColor yf_mainColor() {
    return rgb(223, 33, 79);
}
QColor yf_mainColorAlpha() {
    return rgb(223, 33, 79, 0.8f);
}
QColor yf_lightblueColor() {
    return rgb(0, 174, 241);
}
QColor yf_whiteColorAlpha() {
    return rgb(255, 255, 255, 0.1f);
}
QColor yf_whiteColorAlpha8() {
    return rgb(255, 255, 255, 0.8f);
}
QColor yf_whiteColorAlpha6() {
    return rgb(255, 255, 255, 0.6f);
}
QColor yf_greenColor() {
    // 0.2 and 0.6 of 255 are 51 and 153, the 0x33 and 0x99 components.
    return QColor::fromRgbF(0.2f, 0.6f, 0.2f, 1.0f);
}
QColor yf_grayColor() {
    return rgb(128, 128, 128, 0.96f);
}
QColor yf_gray238Color() {
    return rgb(238, 238, 238);
}
QColor yf_grayColorAlpha() {
    return rgb(128, 128, 128, 0.5f);
}
QColor yf_lightgrayColor() {
    return rgb(210, 210, 210);
}
QColor yf_blueColor() {
    return rgb(100, 194, 227);
}
QColor yf_redColor() {
    return rgb(255, 1, 1);
}
QColor yf_Color_E9ECF1() {
    return rgb(233, 236, 241);
}
QColor yf_Color_E2E1DC() {
    return rgb(226, 225, 220);
}

}  // namespace UIColor
