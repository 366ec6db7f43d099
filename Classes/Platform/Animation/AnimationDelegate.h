#pragma once

namespace platform {

class Animation;

// Told when a layer animation starts and when it stops (`finished` is false
// when it was removed or replaced before its end).
class AnimationDelegate {
  public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(Animation&) {}
    virtual void animationDidStop(Animation&, bool /*finished*/) {}
};

}  // namespace platform
