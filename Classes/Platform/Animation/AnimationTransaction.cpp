/*
 * Block animations. run pushes the transaction on a global stack while the changes run, so setters
 * that find current() non-null call animate, which adds one BasicAnimation per changed key path. A
 * shared Pending counts these animations, and the completion is posted once, after run has closed
 * and every animation has stopped. suspend pushes a null entry, so changes made inside it are not
 * animated even under an open transaction.
 */
#include "Platform/Animation/AnimationTransaction.h"

#include <vector>

#include "Platform/Animation/BasicAnimation.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"

namespace platform {

namespace {

// The open transactions, innermost last; a null entry suspends animation.
std::vector<AnimationTransaction*>& stack() {
    static std::vector<AnimationTransaction*> open;
    return open;
}

}  // namespace

// Shared by the transaction and by each stop handler, so counting goes on after the transaction
// object is destroyed.
struct AnimationTransaction::Pending {
    int outstanding = 0;
    bool closed = false;
    bool allFinished = true;
    bool told = false;
    Completion completion;

    void maybeComplete(const std::shared_ptr<Pending>& self) {
        // Waiting for closed means an animation added later in the same run is not missed. When
        // none was added, the completion follows run with true.
        if (!closed || outstanding > 0 || told) {
            return;
        }
        told = true;
        if (completion) {
            // Always from the queue, never from inside a setter.
            MainQueue::instance().post([self] {
                auto done = std::move(self->completion);
                done(self->allFinished);
            });
        }
    }
};

AnimationTransaction::AnimationTransaction(double duration, double delay, AnimationOptions options,
                                           TimingFunction timing, Completion completion)
    : duration_(duration),
      delay_(delay),
      options_(options),
      timing_(timing),
      pending_(std::make_shared<Pending>()) {
    pending_->completion = std::move(completion);
}

AnimationTransaction::~AnimationTransaction() = default;

AnimationTransaction* AnimationTransaction::current() {
    return stack().empty() ? nullptr : stack().back();
}

void AnimationTransaction::suspend(const std::function<void()>& changes) {
    stack().push_back(nullptr);
    changes();
    stack().pop_back();
}

void AnimationTransaction::run(const std::function<void()>& changes) {
    stack().push_back(this);
    if (changes) {
        changes();
    }
    stack().pop_back();
    pending_->closed = true;
    pending_->maybeComplete(pending_);
}

void AnimationTransaction::animate(View& view, const QString& keyPath, const QVariant& from,
                                   const QVariant& to) {
    // With no duration and no delay nothing is added, and the change shows at once.
    if (duration_ <= 0 && delay_ <= 0) {
        return;
    }
    auto animation = BasicAnimation::make(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    // A change with only a delay gets a tiny duration, so it still holds the start value during
    // the delay and then jumps to the new value.
    animation->setDuration(duration_ > 0 ? duration_ : 1e-6);
    animation->setBeginTime(delay_);
    animation->setTimingFunction(timing_);
    if (options_ & AnimationOptionRepeat) {
        animation->setRepeatCount(Animation::kForever);
    }
    animation->setAutoreverses(options_ & AnimationOptionAutoreverse);
    // Shows the start value while the delay runs.
    animation->setFillMode(FillMode::Backwards);
    animation->setValue(QStringLiteral("blockAnimation"), true);
    animation->setValue(QStringLiteral("allowsUserInteraction"),
                        (options_ & AnimationOptionAllowUserInteraction) != 0);
    ++pending_->outstanding;
    // Any stop reported as unfinished makes the completion receive false.
    animation->setStopHandler([pending = pending_](bool finished) {
        --pending->outstanding;
        pending->allFinished = pending->allFinished && finished;
        pending->maybeComplete(pending);
    });
    view.addAnimation(animation, keyPath);
}

}  // namespace platform
