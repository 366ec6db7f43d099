#include "Platform/Core/MainQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Longer delays are kept as "about a century" so that due times never
// overflow (an infinite or absurd delay simply never comes due).
constexpr qint64 kMaxDelayMicros = qint64(100) * 365 * 24 * 3600 * 1000000;

qint64 secondsToMicros(double seconds) {
    if (!(seconds > 0)) {  // also NaN
        return 0;
    }
    const double micros = seconds * 1e6;
    return micros >= double(kMaxDelayMicros) ? kMaxDelayMicros
                                             : static_cast<qint64>(std::trunc(micros));
}

}  // namespace

MainQueue& MainQueue::instance() {
    static MainQueue* queue = new MainQueue();  // lives for the whole process
    return *queue;
}

MainQueue::MainQueue() {
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { drain(); });
}

qint64 MainQueue::nowMicros() const {
    return virtual_ ? virtualNow_ : elapsed_.nsecsElapsed() / 1000;
}

QDateTime MainQueue::currentDateTime() const {
    if (virtual_) {
        return virtualWallStart_.addMSecs(virtualNow_ / 1000);
    }
    return QDateTime::currentDateTime();
}

MainQueue::TaskId MainQueue::post(Task task) {
    return postAfterMicros(0, std::move(task));
}

MainQueue::TaskId MainQueue::postAfter(double seconds, Task task) {
    return postAfterMicros(secondsToMicros(seconds), std::move(task));
}

MainQueue::TaskId MainQueue::postAfterMicros(qint64 micros, Task task) {
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // From another thread: hand the post over to the main thread.
        QMetaObject::invokeMethod(
            this,
            [this, micros, task = std::move(task)]() mutable {
                postAfterMicros(micros, std::move(task));
            },
            Qt::QueuedConnection);
        return 0;
    }
    return enqueue(nowMicros() + std::clamp<qint64>(micros, 0, kMaxDelayMicros), std::move(task));
}

MainQueue::TaskId MainQueue::enqueue(qint64 due, Task task) {
    const quint64 seq = nextSeq_++;
    const TaskId id = seq;
    const Key key{due, seq};
    tasks_.emplace(key, Entry{id, std::move(task)});
    index_.emplace(id, key);
    arm();
    return id;
}

bool MainQueue::cancel(TaskId id) {
    auto it = index_.find(id);
    if (it == index_.end()) {
        return false;
    }
    tasks_.erase(it->second);
    index_.erase(it);
    return true;
}

bool MainQueue::isPending(TaskId id) const {
    return index_.count(id) != 0;
}

void MainQueue::arm() {
    if (draining_) {
        return;  // drain() re-arms when it is done
    }
    if (tasks_.empty()) {
        timer_.stop();
        return;
    }
    const qint64 due = tasks_.begin()->first.due;
    const qint64 now = nowMicros();
    if (virtual_) {
        // Only tasks due now run by themselves; later ones wait for advance().
        if (due <= now) {
            timer_.start(0);
        } else {
            timer_.stop();
        }
        return;
    }
    const qint64 waitMicros = std::max<qint64>(0, due - now);
    timer_.start(static_cast<int>(std::min<qint64>((waitMicros + 999) / 1000, 1 << 30)));
}

bool MainQueue::runOne(qint64 limit) {
    if (tasks_.empty()) {
        return false;
    }
    auto it = tasks_.begin();
    if (it->first.due > limit) {
        return false;
    }
    if (virtual_ && it->first.due > virtualNow_) {
        virtualNow_ = it->first.due;
    }
    Task task = std::move(it->second.task);
    index_.erase(it->second.id);
    tasks_.erase(it);
    task();
    return true;
}

void MainQueue::drain() {
    draining_ = true;
    // Tasks posted while draining for "now" run in this same pass, after the
    // ones already queued.
    while (runOne(nowMicros())) {
    }
    draining_ = false;
    arm();
}

void MainQueue::runDue() {
    drain();
}

void MainQueue::useVirtualTime(const QDateTime& wallStart) {
    virtual_ = true;
    virtualNow_ = 0;
    virtualWallStart_ = wallStart;
    clear();
}

void MainQueue::useRealTime() {
    clear();
    virtual_ = false;
    elapsed_.restart();
}

void MainQueue::setCurrentDateTime(const QDateTime& wall) {
    if (virtual_) {
        virtualWallStart_ = wall.addMSecs(-(virtualNow_ / 1000));
    }
}

void MainQueue::advance(double seconds) {
    // Even a zero step runs the tasks that are due now.
    const double micros = seconds > 0 ? std::round(seconds * 1e6) : 0.0;
    advanceMicros(micros >= double(kMaxDelayMicros) ? kMaxDelayMicros
                                                    : static_cast<qint64>(micros));
}

void MainQueue::advanceMicros(qint64 micros) {
    if (!virtual_) {
        return;
    }
    const qint64 target = virtualNow_ + std::clamp<qint64>(micros, 0, kMaxDelayMicros);
    draining_ = true;
    while (runOne(target)) {
    }
    draining_ = false;
    virtualNow_ = std::max(virtualNow_, target);
    arm();
}

void MainQueue::clear() {
    // The dropped tasks go only after the queue is empty: a timer released
    // with its pending fire cancels that fire from its destructor.
    std::map<Key, Entry> dropped;
    dropped.swap(tasks_);
    index_.clear();
    timer_.stop();
}

// --- Timer ----------------------------------------------------------------

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Handler handler) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(handler)));
    timer->nextDue_ = MainQueue::instance().nowMicros();
    timer->scheduleNext();
    return timer;
}

Timer::Timer(double interval, bool repeats, Handler handler)
    : interval_(std::max(0.0001, interval)), repeats_(repeats), handler_(std::move(handler)) {}

Timer::~Timer() {
    if (pending_ != 0) {
        MainQueue::instance().cancel(pending_);
    }
}

void Timer::scheduleNext() {
    auto& queue = MainQueue::instance();
    const qint64 period = std::max<qint64>(1, secondsToMicros(interval_));
    const qint64 now = queue.nowMicros();
    nextDue_ += period;
    if (nextDue_ <= now) {
        // Missed deadlines are skipped, not run in a burst.
        nextDue_ += ((now - nextDue_) / period + 1) * period;
    }
    std::shared_ptr<Timer> self = shared_from_this();
    pending_ = queue.postAfterMicros(nextDue_ - now, [self] {
        self->pending_ = 0;
        if (!self->valid_) {
            return;
        }
        self->handler_(*self);
        if (!self->valid_) {
            return;
        }
        if (self->repeats_) {
            self->scheduleNext();
        } else {
            self->valid_ = false;
        }
    });
}

void Timer::invalidate() {
    valid_ = false;
    // The schedule may hold the last reference: keep this alive until done.
    const std::shared_ptr<Timer> keep = weak_from_this().lock();
    if (pending_ != 0) {
        const auto id = pending_;
        pending_ = 0;
        MainQueue::instance().cancel(id);  // releases the schedule's reference
    }
}

void Timer::fire() {
    if (!valid_) {
        return;
    }
    auto self = shared_from_this();
    handler_(*this);
    if (!repeats_) {
        invalidate();
    }
}

}  // namespace platform
