#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// What the pictures of one screen's pages may hold once decoded, shared by
// every page view of that screen (a dialogue of many bubbles has one budget,
// not one a bubble). A page takes from it for each picture it tries, kept or
// refused, and gives it all back when the page goes away.
//
// The pages of one budget decode their pictures one page after another on
// a thread of the pool, in the order they were started: which pictures fit
// does not depend on which thread ran first. Any thread.
class PictureBudget : public std::enable_shared_from_this<PictureBudget> {
  public:
    explicit PictureBudget(qint64 maxBytes);

    qint64 maxBytes() const { return max_; }
    qint64 spent() const;
    qint64 left() const;
    // Takes `bytes` (even past the limit: what was tried is counted).
    void spend(qint64 bytes);
    void giveBack(qint64 bytes);

    // Runs `work` on a thread of the pool after the work started before it
    // on this budget has ended.
    void runInTurn(std::function<void()> work);

  private:
    void runNext();

    const qint64 max_;
    mutable std::mutex mutex_;
    qint64 spent_ = 0;
    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
};

}  // namespace platform
