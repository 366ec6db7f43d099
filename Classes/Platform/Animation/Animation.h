#pragma once

#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "Platform/Views/LayerState.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Animation/TimingFunction.h"

namespace platform {

class AnimationDelegate;
class View;

enum class FillMode { Removed, Forwards, Backwards, Both };

// A layer animation: changes what a view shows (its presentation) over time
// without touching its model values. Added to a view under a key
// (View::addAnimation); the view holds it until it is removed, replaced, or
// ends with removedOnCompletion set.
//
// Timing: the animation begins `beginTime` seconds after it was added, one
// cycle lasts `duration` (0 means 0.25 s), doubled by autoreverse, repeated
// `repeatCount` times (0 means once, kForever never ends). Inside a group the
// times are relative to the group's own time.
//
// An animation object runs on one view at a time: adding it again restarts it.
// The delegate is not owned. Keyed values (setValue) carry any data.
class Animation : public std::enable_shared_from_this<Animation> {
  public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~Animation();

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    double effectiveDuration() const { return duration_ > 0 ? duration_ : 0.25; }
    double beginTime() const { return beginTime_; }
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    const TimingFunction& timingFunction() const { return timing_; }
    void setTimingFunction(const TimingFunction& timing) { timing_ = timing; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    AnimationDelegate* delegate() const { return delegate_; }
    void setDelegate(AnimationDelegate* delegate) { delegate_ = delegate; }

    void setValue(const QString& key, std::any value) { values_[key] = std::move(value); }
    const std::any* value(const QString& key) const;
    template <typename T>
    T valueAs(const QString& key, T fallback = T()) const {
        const std::any* v = value(key);
        if (v != nullptr) {
            if (const T* typed = std::any_cast<T>(v)) {
                return *typed;
            }
        }
        return fallback;
    }

    // Seconds from the first cycle's start to the end (kForever if endless).
    double activeDuration() const;
    // Changes `state` as the animation shows it `localTime` seconds after its
    // start (before beginTime is applied). `model` holds the model values.
    void applyAt(double localTime, LayerState& state, const LayerState& model) const;

    // The view it runs on, while it runs.
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isRunning() const { return attached_; }
    bool hasStarted() const { return started_; }
    // Seconds since the animation was added (its local clock at the top level).
    double elapsed() const;

    // The animation machinery: View calls these.
    void attach(const std::shared_ptr<View>& view);
    // Stops and forgets the view; tells the delegate (once) unless it never ran.
    void detach(bool finished);
    // Called for block animations: told once with the finished flag.
    void setStopHandler(std::function<void(bool)> handler) { stopHandler_ = std::move(handler); }

    // How many animations are attached to views right now (windows repaint
    // while it is above zero).
    static int runningCount();

  protected:
    Animation() = default;
    // Applies the value at `progress` (0…1 after timing) of one cycle.
    virtual void applyProgress(double progress, double localTime, LayerState& state,
                               const LayerState& model) const = 0;
    // Sets one key path ("position", "opacity", "transform.scale", …).
    static void applyKeyPath(const QString& keyPath, const QVariant& value, LayerState& state);
    static QVariant readKeyPath(const QString& keyPath, const LayerState& state);

  private:
    friend class AnimationGroup;
    // Progress (0…1) of the current cycle, or none when it has no effect.
    std::optional<double> progressAt(double localTime) const;
    void didStart();
    void didReachEnd();

    double duration_ = 0;
    double beginTime_ = 0;
    TimingFunction timing_ = TimingFunction::linear();
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    FillMode fillMode_ = FillMode::Removed;
    bool removedOnCompletion_ = true;
    AnimationDelegate* delegate_ = nullptr;
    std::map<QString, std::any> values_;

    std::weak_ptr<View> view_;
    bool attached_ = false;
    bool started_ = false;
    bool stopped_ = false;
    qint64 addedAtMicros_ = 0;
    MainQueue::TaskId startTask_ = 0;
    MainQueue::TaskId endTask_ = 0;
    std::function<void(bool)> stopHandler_;
};

}  // namespace platform
