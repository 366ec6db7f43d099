/*
 * Provides two process-wide queues. The main queue forwards work to MainQueue. The global queue
 * runs work on Qt's global thread pool but times its delays on MainQueue's clock.
 */
#include "Platform/Core/DispatchQueue.h"

#include <QRunnable>
#include <QThreadPool>

#include "Platform/Core/MainQueue.h"

namespace platform {

namespace {

qint64 toMicros(qint64 nanoseconds) {
    // Delays are truncated to whole microseconds, and zero or less becomes zero. 1500 ns waits 1
    // µs, while 999 ns or a negative value runs at the next turn.
    return nanoseconds <= 0 ? 0 : nanoseconds / 1000;
}

class MainDispatchQueue final : public DispatchQueue {
  public:
    void async(Work work) override { MainQueue::instance().post(std::move(work)); }
    void after(qint64 nanoseconds, Work work) override {
        MainQueue::instance().postAfterMicros(toMicros(nanoseconds), std::move(work));
    }
    bool isMain() const override { return true; }
};

class GlobalDispatchQueue final : public DispatchQueue {
  public:
    void async(Work work) override {
        // QRunnable::create wraps the function in an auto-deleting runnable, so the pool frees it
        // after it runs.
        QThreadPool::globalInstance()->start(QRunnable::create(std::move(work)));
    }
    void after(qint64 nanoseconds, Work work) override {
        // The delay runs on the one clock; the work itself on the pool.
        MainQueue::instance().postAfterMicros(
            toMicros(nanoseconds),
            [this, work = std::move(work)]() mutable { async(std::move(work)); });
    }
    bool isMain() const override { return false; }
};

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    // The function-local static is built on the first call, and every call returns that same
    // pointer.
    static const std::shared_ptr<DispatchQueue> queue = std::make_shared<MainDispatchQueue>();
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global() {
    static const std::shared_ptr<DispatchQueue> queue = std::make_shared<GlobalDispatchQueue>();
    return queue;
}

}  // namespace platform
