/*
 * Writes one frame of a BasicAnimation into the shown layer state by blending its key path between
 * the from and to values.
 */
#include "Platform/Animation/BasicAnimation.h"

#include "Platform/Animation/Interpolation.h"

namespace platform {

void BasicAnimation::applyProgress(double progress, double, LayerState& state,
                                   const LayerState& model) const {
    // Both ends are read every frame: a missing from follows what is shown now, and a missing to
    // follows the model, so later model changes move the end point.
    const QVariant from = from_.isValid() ? from_ : readKeyPath(keyPath_, state);
    const QVariant to = to_.isValid() ? to_ : readKeyPath(keyPath_, model);
    applyKeyPath(keyPath_, Interpolation::blend(from, to, progress), state);
}

}  // namespace platform
