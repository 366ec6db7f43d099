/*
 * Applies the ordering rules using three pieces of state: the set of requests still out, at most
 * one held answer and at most one pending failure report. accepted, failed and ended each remove
 * the request from the set and then call settle. settle takes the held answer once nothing newer
 * is out, and reports the failure once nothing is out or held.
 */
#include "Util/AnswerOrder.h"

#include <utility>

int AnswerOrder::startRead() {
    // A read is numbered like a write. Recording it as newestRead_ is what lets failed() tell the
    // newest read's failure from older ones.
    newestRead_ = startWrite();
    return newestRead_;
}

int AnswerOrder::startWrite() {
    out_.insert(++newest_);
    return newest_;
}

void AnswerOrder::accepted(int request, Outcome take, Outcome dropped) {
    out_.erase(request);
    if (request <= taken_) {
        // A newer answer is shown already.
        if (dropped) {
            dropped();
        }
        settle();
        return;
    }
    if (newerOut(request)) {
        if (held_ && held_->request > request) {
            if (dropped) {
                dropped();  // a newer answer is held already
            }
            return;
        }
        // Example: reads 2 and 3 are out, and 2's answer waits here. If 3 then fails, settle finds
        // nothing newer out and takes 2, and take clears the stored failure, so the failure is
        // never reported.
        std::optional<Held> older =
            std::exchange(held_, Held{request, std::move(take), std::move(dropped)});
        if (older && older->dropped) {
            older->dropped();
        }
        return;
    }
    this->take(request, std::move(take));
    settle();
}

void AnswerOrder::failed(int request, Outcome report) {
    out_.erase(request);
    if (request == newestRead_ && request > taken_) {
        failure_ = std::move(report);
    }
    settle();
}

void AnswerOrder::ended(int request) {
    out_.erase(request);
    settle();
}

int AnswerOrder::oldestPending() const {
    int oldest = out_.empty() ? 0 : *out_.begin();
    // Request numbers start at 1, so 0 can stand for "none" in both the set and the result.
    if (held_ && (oldest == 0 || held_->request < oldest)) {
        oldest = held_->request;
    }
    return oldest;
}

void AnswerOrder::take(int request, Outcome take) {
    std::optional<Held> older = std::exchange(held_, std::nullopt);
    failure_.reset();
    taken_ = request;
    if (take) {
        take();
    }
    if (older && older->dropped) {
        older->dropped();
    }
}

void AnswerOrder::settle() {
    if (held_ && !newerOut(held_->request)) {
        Held held = std::move(*held_);
        held_.reset();
        take(held.request, std::move(held.take));
        return;
    }
    if (failure_ && !held_ && out_.empty()) {
        Outcome report = std::move(*failure_);
        failure_.reset();
        if (report) {
            report();
        }
    }
}
