/*
 * Turns the group's timed progress into group time and drives each member from it.
 */
#include "Platform/Animation/AnimationGroup.h"

namespace platform {

void AnimationGroup::applyProgress(double progress, double, LayerState& state,
                                   const LayerState& model) const {
    const double groupTime = progress * effectiveDuration();
    for (const auto& member : animations_) {
        if (member == nullptr) {
            continue;
        }
        // Example: group duration 2 at progress 0.5 gives groupTime 1; a member beginning at 0.5
        // gets t 0.5 over d 1.5, so progress 1/3 before its own curve.
        if (member->duration() <= 0) {
            // A member without its own duration spans the group.
            const double t = groupTime - member->beginTime();
            const double d = effectiveDuration() - member->beginTime();
            if (t >= 0 && d > 0) {
                member->applyProgress(member->timingFunction().valueAt(std::min(t / d, 1.0)), t,
                                      state, model);
            }
            continue;
        }
        member->applyAt(groupTime, state, model);
    }
}

}  // namespace platform
