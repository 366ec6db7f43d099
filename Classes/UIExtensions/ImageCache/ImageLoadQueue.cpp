/*
 * Runs queued jobs at most maxRunning_ at a time, newest first: enqueue appends and startNext
 * takes from the back. Each started job gets a one-shot finished callback that frees its slot and
 * starts the next waiting job; a job that is empty or whose wanted test fails is dropped without
 * running.
 */
#include "UIExtensions/ImageCache/ImageLoadQueue.h"

std::shared_ptr<ImageLoadQueue> ImageLoadQueue::make(int maxRunning) {
    // The constructor is private, so every queue lives in a shared_ptr and weak_from_this in
    // startNext has an owner to lock.
    return std::shared_ptr<ImageLoadQueue>(new ImageLoadQueue(maxRunning));
}

void ImageLoadQueue::enqueue(Job job, std::function<bool()> wanted) {
    waiting_.push_back(Waiting{std::move(job), std::move(wanted)});
    startNext();
}

void ImageLoadQueue::startNext() {
    while (running_ < maxRunning_ && !waiting_.empty()) {
        Waiting next = std::move(waiting_.back());
        waiting_.pop_back();
        if (!next.job || (next.wanted && !next.wanted())) {
            continue;
        }
        ++running_;
        auto ended = std::make_shared<bool>(false);
        next.job([weak = weak_from_this(), ended] {
            // A second call of finished is ignored, so running_ is lowered once per job.
            if (*ended) {
                return;
            }
            *ended = true;
            if (auto queue = weak.lock()) {
                --queue->running_;
                queue->startNext();
            }
        });
    }
}
