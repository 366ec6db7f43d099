#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

// A queue that runs work now or after a delay. The main queue runs everything
// on the main thread through MainQueue (and so follows its virtual clock);
// the global queue runs work on a thread pool and is for heavy work whose
// result is posted back to the main queue.
class DispatchQueue {
  public:
    using Work = std::function<void()>;

    virtual ~DispatchQueue() = default;

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global();

    virtual void async(Work work) = 0;
    // Runs `work` `nanoseconds` from now (measured on the main queue's
    // clock); a delay of zero or less runs it at the next turn, never at once.
    virtual void after(qint64 nanoseconds, Work work) = 0;
    virtual bool isMain() const = 0;
};

}  // namespace platform
