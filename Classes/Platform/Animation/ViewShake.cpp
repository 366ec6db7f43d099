/*
 * Builds a keyframe shake on one position coordinate and adds it to the view under kKey, replacing
 * any shake already running.
 */
#include "Platform/Animation/ViewShake.h"

#include <QList>
#include <QVariant>

#include "Platform/Animation/KeyframeAnimation.h"
#include "Platform/Views/View.h"

namespace platform {

const QString ViewShake::kKey = QStringLiteral("viewShake");

void ViewShake::shake(View& view, Axis axis) {
    const bool horizontal = axis == Axis::Horizontal;
    auto swing = KeyframeAnimation::make(horizontal ? QStringLiteral("position.x")
                                                    : QStringLiteral("position.y"));
    const double rest = horizontal ? view.center().x() : view.center().y();
    QList<QVariant> values{rest};
    // Offsets 10, 8, 6, 4 and 2 give the rest position, ten swings and the rest position again: 12
    // values, each given an equal share of the time by the default linear mode.
    for (double offset = kAmplitude; offset > 0; offset -= 2) {
        values << rest - offset << rest + offset;
    }
    values << rest;
    swing->setValues(values);
    swing->setDuration(kDuration);
    view.addAnimation(swing, kKey);
}

}  // namespace platform
