#pragma once

#include <QTransform>
#include <QVariant>

namespace platform {

// Values that animations move between: double, QPointF, QSizeF, QRectF,
// QColor and QTransform, blended component by component. Transforms are
// blended through their parts (translation, scale, rotation), turning the
// short way round.
class Interpolation {
  public:
    struct TransformParts {
        double tx = 0, ty = 0;
        double sx = 1, sy = 1;
        double rotation = 0;  // radians, clockwise on screen
    };

    static QVariant blend(const QVariant& from, const QVariant& to, double fraction);
    static TransformParts decompose(const QTransform& transform);
    static QTransform compose(const TransformParts& parts);
};

}  // namespace platform
