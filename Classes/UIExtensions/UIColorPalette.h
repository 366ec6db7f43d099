#pragma once

#include <QColor>

// The app's named colours. Each call makes a new colour from fixed 0-255
// components and a fixed opacity; nothing is cached.
namespace UIColor {

QColor yf_mainColor();         // #DF214F, the brand colour
QColor yf_mainColorAlpha();    // #DF214F at 0.8
QColor yf_lightblueColor();    // #00AEF1
QColor yf_whiteColorAlpha();   // white at 0.1
QColor yf_whiteColorAlpha8();  // white at 0.8
QColor yf_whiteColorAlpha6();  // white at 0.6
QColor yf_greenColor();        // #339933
QColor yf_grayColor();         // #808080 at 0.96
QColor yf_gray238Color();      // #EEEEEE
QColor yf_grayColorAlpha();    // #808080 at 0.5
QColor yf_lightgrayColor();    // #D2D2D2
QColor yf_blueColor();         // #64C2E3
QColor yf_redColor();          // #FF0101
QColor yf_Color_E9ECF1();
QColor yf_Color_E2E1DC();

}  // namespace UIColor
