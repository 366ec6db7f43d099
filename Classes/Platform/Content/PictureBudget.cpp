/*
 * Counts the decoded bytes of one screen's pictures under a mutex and runs its pages' decoding as
 * one chain of pool tasks. runInTurn queues work and starts the chain only when none runs; each
 * task takes the oldest work, runs it, and ends the chain or posts the next.
 */
#include "Platform/Content/PictureBudget.h"

#include <algorithm>

#include "Platform/Core/DispatchQueue.h"

namespace platform {

PictureBudget::PictureBudget(qint64 maxBytes) : max_(maxBytes) {}

qint64 PictureBudget::spent() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return spent_;
}

qint64 PictureBudget::left() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Spending may pass the limit, so what is left is floored at zero.
    return std::max<qint64>(0, max_ - spent_);
}

void PictureBudget::spend(qint64 bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    spent_ += bytes;
}

void PictureBudget::giveBack(qint64 bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    spent_ = std::max<qint64>(0, spent_ - bytes);
}

void PictureBudget::runInTurn(std::function<void()> work) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(work));
        // Checked and set under the lock that guards the queue, so only one chain runs at a time.
        if (running_) {
            return;
        }
        running_ = true;
    }
    runNext();
}

// Runs the work waiting first, then the next, until none waits.
void PictureBudget::runNext() {
    // Holds the budget while a task is queued; the budget must be owned by a shared_ptr for
    // shared_from_this.
    DispatchQueue::global()->async([self = shared_from_this()] {
        std::function<void()> work;
        {
            const std::lock_guard<std::mutex> lock(self->mutex_);
            work = std::move(self->waiting_.front());
            self->waiting_.pop_front();
        }
        work();
        work = nullptr;  // what it holds (a page's charge) is let go before the next starts
        {
            const std::lock_guard<std::mutex> lock(self->mutex_);
            // Emptiness and running_ change under one lock: work queued before this is run next;
            // work queued after sees running_ false and starts a new chain.
            if (self->waiting_.empty()) {
                self->running_ = false;
                return;
            }
        }
        self->runNext();
    });
}

}  // namespace platform
