#pragma once

#include <functional>
#include <memory>

#include "Platform/Core/DispatchQueue.h"

// The app's timer: runs `handler` on `queue` `duration` seconds after each
// fire(), once or again and again. A fired timer is kept alive by its pending
// tick, so its creator may drop it. Every fire() starts a chain of its own;
// invalidate() cancels nothing, it makes the pending ticks do nothing.
// fire(), invalidate() and the ticks are meant to run on one serial queue.
class HMTimer : public std::enable_shared_from_this<HMTimer> {
  public:
    using Handler = std::function<void()>;
    using Queue = std::shared_ptr<platform::DispatchQueue>;

    static std::shared_ptr<HMTimer> timerWithDuration(double duration, Queue queue, bool repeats,
                                                      Handler handler);
    // The same, fired before it is returned.
    static std::shared_ptr<HMTimer> scheduledTimerWithDuration(double duration, Queue queue,
                                                               bool repeats, Handler handler);

    // Schedules one tick `duration` seconds from now; never runs at once.
    void fire();
    void invalidate() { isValid_ = false; }
    void reStart();

    double duration() const { return duration_; }
    const Queue& queue() const { return queue_; }
    bool repeats() const { return repeats_; }
    bool isValid() const { return isValid_; }
    const Handler& handler() const { return handler_; }

    // The delay of one tick: duration in nanoseconds, truncated toward zero.
    static qint64 delayNanoseconds(double duration);

  private:
    HMTimer() = default;
    void initWithDuration(double duration, Queue queue, bool repeats, Handler handler);
    void tick();

    double duration_ = 0;
    Queue queue_;
    bool repeats_ = false;
    bool isValid_ = false;
    Handler handler_;
};
