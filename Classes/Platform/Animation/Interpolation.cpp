/*
 * Blends two animatable values at a fraction, picking the method from the type of the target
 * value. Points, sizes, rectangles and colours are mixed component by component. Transforms go
 * through decompose, a mix of each part, and compose. Anything else is mixed as a number when both
 * sides convert to double, or else held and then switched. An invalid side yields the other side
 * unchanged.
 */
#include "Platform/Animation/Interpolation.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// A linear mix: f = 0 gives a and f = 1 gives b, while f outside 0…1 extrapolates, e.g. mix(10,
// 20, 1.2) = 22, which spring overshoot can produce.
double mix(double a, double b, double f) {
    return a + (b - a) * f;
}

}  // namespace

QVariant Interpolation::blend(const QVariant& from, const QVariant& to, double f) {
    if (!from.isValid()) {
        return to;
    }
    if (!to.isValid()) {
        return from;
    }
    // The type of `to` picks the case, and `from` is converted to that same type.
    switch (to.typeId()) {
        case QMetaType::QPointF: {
            const QPointF a = from.toPointF(), b = to.toPointF();
            return QPointF(mix(a.x(), b.x(), f), mix(a.y(), b.y(), f));
        }
        case QMetaType::QSizeF: {
            const QSizeF a = from.toSizeF(), b = to.toSizeF();
            return QSizeF(mix(a.width(), b.width(), f), mix(a.height(), b.height(), f));
        }
        case QMetaType::QRectF: {
            const QRectF a = from.toRectF(), b = to.toRectF();
            return QRectF(mix(a.x(), b.x(), f), mix(a.y(), b.y(), f), mix(a.width(), b.width(), f),
                          mix(a.height(), b.height(), f));
        }
        case QMetaType::QColor: {
            QColor a = from.value<QColor>(), b = to.value<QColor>();
            // An invalid colour becomes the other colour with zero alpha, so a fade from no colour
            // changes only the opacity.
            if (!a.isValid()) {
                a = QColor(b.red(), b.green(), b.blue(), 0);
            }
            if (!b.isValid()) {
                b = QColor(a.red(), a.green(), a.blue(), 0);
            }
            return QColor::fromRgbF(
                float(mix(a.redF(), b.redF(), f)), float(mix(a.greenF(), b.greenF(), f)),
                float(mix(a.blueF(), b.blueF(), f)), float(mix(a.alphaF(), b.alphaF(), f)));
        }
        case QMetaType::QTransform: {
            const TransformParts a = decompose(from.value<QTransform>());
            const TransformParts b = decompose(to.value<QTransform>());
            // Turn the short way: from a rotation of 3 radians to −3, the raw difference of −6
            // wraps to about 0.28.
            double turn = b.rotation - a.rotation;
            while (turn > std::numbers::pi) {
                turn -= 2 * std::numbers::pi;
            }
            while (turn < -std::numbers::pi) {
                turn += 2 * std::numbers::pi;
            }
            TransformParts m;
            m.tx = mix(a.tx, b.tx, f);
            m.ty = mix(a.ty, b.ty, f);
            m.sx = mix(a.sx, b.sx, f);
            m.sy = mix(a.sy, b.sy, f);
            m.rotation = a.rotation + turn * f;
            return compose(m);
        }
        default:
            if (from.canConvert<double>() && to.canConvert<double>()) {
                return mix(from.toDouble(), to.toDouble(), f);
            }
            // Values that cannot be mixed keep `from` until the fraction reaches 1.
            return f < 1 ? from : to;
    }
}

Interpolation::TransformParts Interpolation::decompose(const QTransform& t) {
    TransformParts p;
    p.tx = t.dx();
    p.ty = t.dy();
    p.sx = std::hypot(t.m11(), t.m12());
    p.rotation = p.sx > 0 ? std::atan2(t.m12(), t.m11()) : 0;
    // sy is the determinant divided by sx, so a mirrored transform gives a negative sy. When sx is
    // zero, the rotation is taken as 0 and sy is the length of the second row.
    p.sy = p.sx > 0 ? (t.m11() * t.m22() - t.m12() * t.m21()) / p.sx : std::hypot(t.m21(), t.m22());
    return p;
}

QTransform Interpolation::compose(const TransformParts& p) {
    const double c = std::cos(p.rotation), s = std::sin(p.rotation);
    // Scale, then turn, then move (points are row vectors in Qt).
    return QTransform(p.sx * c, p.sx * s, -p.sy * s, p.sy * c, p.tx, p.ty);
}

}  // namespace platform
