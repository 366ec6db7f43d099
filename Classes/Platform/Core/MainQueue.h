#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace platform {

// The main queue and the one clock of the app. Every timer, countdown, poll
// and animation is a task on this queue, so a test can switch the clock to
// virtual time and move it forward by hand.
//
// Tasks run on the main thread in order of due time, then in the order they
// were posted. In real time a single QTimer is armed for the earliest task. In
// virtual time tasks that are due now still run at the next turn of Qt's event
// loop (so network completions and posts behave as in the app), but the clock
// itself only moves when a test calls advance().
class MainQueue : public QObject {
    Q_OBJECT
  public:
    using Task = std::function<void()>;
    using TaskId = quint64;

    static MainQueue& instance();

    // Monotonic time since the queue started, in microseconds and seconds.
    qint64 nowMicros() const;
    double now() const { return static_cast<double>(nowMicros()) / 1e6; }
    // Wall-clock time; in virtual time it starts at the given instant and
    // moves with advance().
    QDateTime currentDateTime() const;

    // Posts are safe from any thread; the task always runs on the main thread.
    TaskId post(Task task);
    TaskId postAfter(double seconds, Task task);
    TaskId postAfterMicros(qint64 micros, Task task);
    bool cancel(TaskId id);
    bool isPending(TaskId id) const;
    int pendingCount() const { return static_cast<int>(tasks_.size()); }

    // Virtual time (tests).
    void useVirtualTime(const QDateTime& wallStart = QDateTime(QDate(2016, 2, 28), QTime(12, 0),
                                                               Qt::UTC));
    void useRealTime();
    bool isVirtual() const { return virtual_; }
    void setCurrentDateTime(const QDateTime& wall);  // virtual time only
    // Runs every task due within the next `seconds`, moving the clock to each
    // task's due time before it runs, and leaves the clock at now + seconds.
    void advance(double seconds);
    void advanceMicros(qint64 micros);
    // Runs the tasks that are due now (including ones they post for now).
    void runDue();
    // Drops every pending task (between tests).
    void clear();

  private:
    MainQueue();
    struct Key {
        qint64 due;
        quint64 seq;
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : seq < other.seq;
        }
    };
    struct Entry {
        TaskId id;
        Task task;
    };
    TaskId enqueue(qint64 due, Task task);
    bool runOne(qint64 limit);
    void drain();
    void arm();

    std::map<Key, Entry> tasks_;
    std::map<TaskId, Key> index_;
    quint64 nextSeq_ = 1;
    bool virtual_ = false;
    qint64 virtualNow_ = 0;
    QDateTime virtualWallStart_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    bool draining_ = false;
};

// A run-loop timer: fires every `interval` seconds after it is scheduled
// (repeating timers keep their rhythm from the first deadline). The timer is
// kept alive by its schedule until it is invalidated or, for a one-shot timer,
// until it has fired.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Handler = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Handler handler);
    ~Timer();

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Runs the handler now; a one-shot timer is then invalid.
    void fire();

  private:
    Timer(double interval, bool repeats, Handler handler);
    void scheduleNext();

    double interval_;
    bool repeats_;
    Handler handler_;
    bool valid_ = true;
    qint64 nextDue_ = 0;
    MainQueue::TaskId pending_ = 0;
};

// Hands out tokens that expire with their owner, so a callback bound to a
// screen or an object is dropped once that owner is gone.
class Lifetime {
  public:
    Lifetime() : anchor_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    // Assignment keeps this lifetime's own anchor: tokens are never shared.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): nothing is copied.
    Lifetime& operator=(const Lifetime&) { return *this; }

    std::weak_ptr<void> token() const { return anchor_; }
    // Expires every token handed out so far.
    void reset() { anchor_ = std::make_shared<char>(0); }

  private:
    std::shared_ptr<char> anchor_;
};

// Wraps a callable so that it does nothing once the token has expired.
template <typename F>
auto guarded(std::weak_ptr<void> token, F&& f) {
    return [token = std::move(token), f = std::forward<F>(f)](auto&&... args) mutable {
        if (!token.expired()) {
            f(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace platform
