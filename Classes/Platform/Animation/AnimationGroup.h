#pragma once

#include <vector>

#include "Platform/Animation/Animation.h"

namespace platform {

// Runs several animations together on one view over the group's time: each
// member's times are measured from the group's start (after the group's own
// timing, repeat and autoreverse), a member without a duration lasts the
// whole group. Only the group itself tells its delegate of start and stop.
class AnimationGroup : public Animation {
  public:
    static std::shared_ptr<AnimationGroup> make() {
        return std::shared_ptr<AnimationGroup>(new AnimationGroup());
    }

    const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
    void setAnimations(std::vector<std::shared_ptr<Animation>> animations) {
        animations_ = std::move(animations);
    }

  protected:
    AnimationGroup() = default;
    void applyProgress(double progress, double localTime, LayerState& state,
                       const LayerState& model) const override;

  private:
    std::vector<std::shared_ptr<Animation>> animations_;
};

}  // namespace platform
