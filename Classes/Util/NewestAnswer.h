#pragma once

#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "Util/OrderedRecord.h"

// The answers of one asker's requests for one value, several of which may be
// on their way at once: each request gets a number, and the value shown is
// the one the newest accepted answer brought.
//
// - An accepted answer is taken (its outcome runs) unless a newer answer was
//   taken already. While a newer request is still on its way it is held: a
//   newer accepted answer drops it, and it is taken once every newer request
//   failed. So where the newest request fails, the last accepted answer
//   decides.
// - A failed answer (refusal, transport failure) is reported only when it is
//   the newest read's and no older request still on its way ends accepted;
//   older failures are never reported.
// - A write of the value is numbered in the same order (startWrite) and ends
//   with ended(): it shows nothing through this rule (its sender applies
//   what it wrote) and tells nothing, but while it is on its way every older
//   answer waits for it, as for any newer request. RecordOrder builds the
//   rule between reads and writes on this.
//
// It is made for a record of HeldRecords: a record the app only reads
// (NewestRead), whose reads it numbers; a paged list (Paged) whose screen
// orders its reloads with it and its other pages by hand, reads too; or a
// record whose reads and writes a
// RecordOrder orders (ReadsAndWrites), whose writes it numbers where the
// answers of the writes are told newest first. Any other operation is
// refused (OrderedRecord): its number takes no answer.
//
// Outcomes run inside accepted()/failed(), after the bookkeeping. Plain
// data, main thread only.
class NewestAnswer {
  public:
    using Outcome = std::function<void()>;
    using Rule = HeldRecords::Rule;

    explicit NewestAnswer(RecordOf<Rule::NewestRead, Rule::Paged, Rule::ReadsAndWrites> record)
        : record_(&record.record()) {}

    // Numbers a new request of `operation`.
    int start(Operation operation) {
        const auto kind = record_->rule == Rule::ReadsAndWrites ? OrderedRecord::Kind::Write
                                                                : OrderedRecord::Kind::Read;
        if (!OrderedRecord::numbers(*record_, operation.name(), kind)) {
            return OrderedRecord::kRefused;
        }
        return start();
    }
    // The answer of `request` was accepted; `take` shows it, now, later or never.
    void accepted(int request, Outcome take) {
        out_.erase(request);
        if (request <= taken_) {
            return;  // a newer answer is shown already
        }
        if (newerOut(request)) {
            if (!held_ || held_->first < request) {
                held_.emplace(request, std::move(take));
            }
            return;
        }
        held_.reset();
        failure_.reset();
        taken_ = request;
        if (take) {
            take();
        }
        settle();
    }
    // The answer of `request` brought nothing to show; `report` says so,
    // when it is the final word.
    void failed(int request, Outcome report) {
        out_.erase(request);
        if (request == newestRead_ && request > taken_) {
            failure_ = std::move(report);
        }
        settle();
    }
    // A write is no longer on its way (accepted or not): the answers held
    // for it are taken now unless another newer request is out.
    void ended(int request) {
        out_.erase(request);
        settle();
    }
    // Whether a request is still on its way.
    bool isLoading() const { return !out_.empty(); }
    // The request whose answer was taken last (0: none yet).
    int taken() const { return taken_; }

  private:
    // The orders built on this one check the operations themselves.
    template <typename Record>
    friend class RecordOrder;
    friend class PageCursor;
    NewestAnswer() = default;

    // Numbers a new request (a read).
    int start() {
        newestRead_ = startWrite();
        return newestRead_;
    }
    // Numbers a write, in the same order as the reads.
    int startWrite() {
        out_.insert(++newest_);
        return newest_;
    }

    bool newerOut(int request) const { return !out_.empty() && *out_.rbegin() > request; }
    void settle() {
        if (held_ && !newerOut(held_->first)) {
            auto take = std::move(held_->second);
            taken_ = held_->first;
            held_.reset();
            failure_.reset();
            if (take) {
                take();
            }
            return;
        }
        if (failure_ && !held_ && out_.empty()) {
            auto report = std::move(*failure_);
            failure_.reset();
            if (report) {
                report();
            }
        }
    }

    const HeldRecords::Record* record_ = nullptr;
    int newest_ = 0;
    int newestRead_ = 0;
    int taken_ = 0;
    std::set<int> out_;
    std::optional<std::pair<int, Outcome>> held_;
    std::optional<Outcome> failure_;
};
