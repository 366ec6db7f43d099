/*
 * Timers are made only through the factories because fire() needs shared_from_this, which requires
 * shared_ptr ownership. Each tick runs the handler, then either schedules the next tick or
 * invalidates the timer.
 */
#include "Util/HMTimer.h"

#include <cmath>
#include <limits>

std::shared_ptr<HMTimer> HMTimer::timerWithDuration(double duration, Queue queue, bool repeats,
                                                    Handler handler) {
    std::shared_ptr<HMTimer> timer(new HMTimer());
    timer->initWithDuration(duration, std::move(queue), repeats, std::move(handler));
    return timer;
}

std::shared_ptr<HMTimer> HMTimer::scheduledTimerWithDuration(double duration, Queue queue,
                                                             bool repeats, Handler handler) {
    auto timer = timerWithDuration(duration, std::move(queue), repeats, std::move(handler));
    timer->fire();
    return timer;
}

void HMTimer::initWithDuration(double duration, Queue queue, bool repeats, Handler handler) {
    duration_ = duration;
    // A null queue falls back to the main queue.
    queue_ = queue ? std::move(queue) : platform::DispatchQueue::main();
    repeats_ = repeats;
    isValid_ = true;
    handler_ = std::move(handler);
}

qint64 HMTimer::delayNanoseconds(double duration) {
    const double nanos = std::trunc(duration * 1e9);
    constexpr double kMax = static_cast<double>(std::numeric_limits<qint64>::max());
    // NaN becomes 0 and out-of-range values are clamped; 1.5 s gives 1500000000, and 0.1 ns
    // truncates to 0.
    if (std::isnan(nanos)) {
        return 0;
    }
    if (nanos >= kMax) {
        return std::numeric_limits<qint64>::max();
    }
    if (nanos <= -kMax) {
        return -std::numeric_limits<qint64>::max();
    }
    return static_cast<qint64>(nanos);
}

void HMTimer::fire() {
    // The pending tick holds the timer.
    queue_->after(delayNanoseconds(duration_), [self = shared_from_this()] { self->tick(); });
}

void HMTimer::tick() {
    if (!isValid_) {
        return;
    }
    // If the handler invalidates a repeating timer, one more tick is still scheduled, and it
    // returns at once.
    if (handler_) {
        handler_();
    }
    if (repeats_) {
        fire();
    } else {
        invalidate();
    }
}

void HMTimer::reStart() {
    // Also revives any tick still pending from before, so two chains can run after this call.
    isValid_ = true;
    fire();
}
