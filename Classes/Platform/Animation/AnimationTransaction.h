#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Animation/TimingFunction.h"

namespace platform {

class View;

// One View::animate(...) call: while its changes run, the view setters ask
// the innermost open transaction to animate what they change. The completion
// is told once, after every animation of the block has stopped, with true
// only when all of them ran to their end (false when one was replaced or
// removed). A block that animated nothing completes at the next turn with true.
class AnimationTransaction {
  public:
    using Completion = std::function<void(bool finished)>;

    AnimationTransaction(double duration, double delay, AnimationOptions options,
                         TimingFunction timing, Completion completion);
    ~AnimationTransaction();
    AnimationTransaction(const AnimationTransaction&) = delete;
    AnimationTransaction& operator=(const AnimationTransaction&) = delete;

    // Runs the changes inside the transaction and closes it.
    void run(const std::function<void()>& changes);

    // The transaction whose changes are running, or null (also inside
    // View::performWithoutAnimation).
    static AnimationTransaction* current();
    static void suspend(const std::function<void()>& changes);

    // Animates keyPath of the view from `from` to `to` (called by the setters).
    void animate(View& view, const QString& keyPath, const QVariant& from, const QVariant& to);
    AnimationOptions options() const { return options_; }

  private:
    struct Pending;
    double duration_;
    double delay_;
    AnimationOptions options_;
    TimingFunction timing_;
    std::shared_ptr<Pending> pending_;
};

}  // namespace platform
