/*
 * Maps a style number to a set of corners and builds a path for the button's shape mask.
 * cornersForStyle turns styles 0 to 9 into corner bits. maskPathFor walks the bounds clockwise,
 * curving at the chosen corners and cornering sharply at the rest. awakeFromNib joins the two,
 * using the style and the bounds at the moment it runs.
 */
#include "UIExtensions/UIView/APRoundedButton.h"

#include <algorithm>

// Styles 0 to 9 pick one, two or three corners; every other value, negatives included, rounds all
// four.
unsigned APRoundedButton::cornersForStyle(qint32 style) {
    switch (style) {
        case 0:
            return BottomLeft;
        case 1:
            return BottomRight;
        case 2:
            return TopLeft;
        case 3:
            return TopRight;
        case 4:
            return BottomLeft | BottomRight;
        case 5:
            return TopLeft | TopRight;
        case 6:
            return TopLeft | BottomLeft;
        case 7:
            return TopRight | BottomRight;
        case 8:
            return TopLeft | TopRight | BottomRight;
        case 9:
            return TopRight | BottomLeft | BottomRight;
        default:
            return kAllCorners;
    }
}

QPainterPath APRoundedButton::maskPathFor(const QRectF& bounds, unsigned corners) {
    // Radii are clamped to half the side. For example, a 30 x 40 button gets rx = 15 and ry = 20,
    // so opposite arcs meet instead of overlapping.
    const double rx = std::min(kRadiusX, bounds.width() / 2);
    const double ry = std::min(kRadiusY, bounds.height() / 2);
    const double l = bounds.left();
    const double t = bounds.top();
    const double r = bounds.right();
    const double b = bounds.bottom();
    QPainterPath path;
    // Clockwise from the top-left corner; each rounded corner is a quarter of
    // an ellipse of 2rx x 2ry.
    if (corners & TopLeft) {
        path.moveTo(l, t + ry);
        // Qt measures angles counterclockwise from three o'clock, so a sweep of -90 from 180
        // traces the top-left quarter clockwise. Each later arc starts at the point its lineTo
        // reached.
        path.arcTo(QRectF(l, t, 2 * rx, 2 * ry), 180, -90);
    } else {
        path.moveTo(l, t);
    }
    if (corners & TopRight) {
        path.lineTo(r - rx, t);
        path.arcTo(QRectF(r - 2 * rx, t, 2 * rx, 2 * ry), 90, -90);
    } else {
        path.lineTo(r, t);
    }
    if (corners & BottomRight) {
        path.lineTo(r, b - ry);
        path.arcTo(QRectF(r - 2 * rx, b - 2 * ry, 2 * rx, 2 * ry), 0, -90);
    } else {
        path.lineTo(r, b);
    }
    if (corners & BottomLeft) {
        path.lineTo(l + rx, b);
        path.arcTo(QRectF(l, b - 2 * ry, 2 * rx, 2 * ry), 270, -90);
    } else {
        path.lineTo(l, b);
    }
    // Closing adds the left edge back to the starting point.
    path.closeSubpath();
    return path;
}

void APRoundedButton::awakeFromNib() {
    setMaskPath(maskPathFor(bounds(), cornersForStyle(style_)));
}
