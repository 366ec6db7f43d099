#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// Picture loads of one screen that start newest first: at most `maxRunning`
// run at a time, and when one ends the load asked for last among those
// waiting starts, so the pictures the member is looking at now come before
// those scrolled past. A waiting load whose `wanted` test fails when its
// turn comes (its view has asked for another picture, or is gone) is
// dropped without a request.
//
// Ownership: the screen holds the queue (through the loads' options); a
// load keeps only a weak reference, so loads still running when the queue
// goes end unnoticed and waiting ones never start. Main thread only.
class ImageLoadQueue : public std::enable_shared_from_this<ImageLoadQueue> {
  public:
    // Starts the load; it calls `finished` once when it has ended.
    using Job = std::function<void(std::function<void()> finished)>;

    static std::shared_ptr<ImageLoadQueue> make(int maxRunning = 4);

    void enqueue(Job job, std::function<bool()> wanted = {});
    int running() const { return running_; }
    qsizetype waiting() const { return static_cast<qsizetype>(waiting_.size()); }

  private:
    explicit ImageLoadQueue(int maxRunning) : maxRunning_(maxRunning < 1 ? 1 : maxRunning) {}
    void startNext();

    struct Waiting {
        Job job;
        std::function<bool()> wanted;
    };
    std::vector<Waiting> waiting_;
    int running_ = 0;
    int maxRunning_;
};
