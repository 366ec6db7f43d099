#pragma once

#include <functional>
#include <map>
#include <utility>

#include "Util/NewestAnswer.h"
#include "Util/OrderedRecord.h"

// The reads and writes of one record, in the order they were asked. Reads
// follow NewestAnswer among themselves; a write is numbered when it is sent,
// in the same order, and:
//
// - While a write is on its way, the answer of every read asked before it
//   waits: whether the server took the write decides what that answer means.
// - An accepted write is newer than every read asked before it. Such a read's
//   answer, when it is still taken, keeps the write's fields: the write's
//   patch goes over it, so what else the read brought is shown and what the
//   write changed is not undone. A write without a patch replaces the whole
//   record: such a read's answer is dropped.
// - A write the server did not take changes no read: where the newest
//   request fails, the last accepted answer decides.
//
// It is made for a record of HeldRecords whose rule is ReadsAndWrites, and
// numbers only the reads and writes that record lists; any other operation
// is refused (OrderedRecord): its number takes no answer and keeps no patch.
//
// The sender applies an accepted write itself (it knows what it sent); this
// class only keeps older reads from undoing it. Failures of reads are told
// as NewestAnswer tells them. Main thread only; not copyable, since held
// answers refer to it.
template <typename Record>
class RecordOrder {
  public:
    using Take = std::function<void(const Record&)>;
    using Patch = std::function<void(Record&)>;
    using Outcome = NewestAnswer::Outcome;

    explicit RecordOrder(RecordOf<HeldRecords::Rule::ReadsAndWrites> record)
        : record_(&record.record()) {}
    RecordOrder(const RecordOrder&) = delete;
    RecordOrder& operator=(const RecordOrder&) = delete;

    // Numbers a read or a write of `operation`.
    int read(Operation operation) {
        return OrderedRecord::numbers(*record_, operation.name(), OrderedRecord::Kind::Read)
                   ? answers_.start()
                   : OrderedRecord::kRefused;
    }
    int write(Operation operation) {
        return OrderedRecord::numbers(*record_, operation.name(), OrderedRecord::Kind::Write)
                   ? answers_.startWrite()
                   : OrderedRecord::kRefused;
    }

    // The read `request` was answered with `record`: `take` gets it now,
    // later or never, with the fields of every write accepted since it was
    // asked.
    void readAccepted(int request, Record record, Take take) {
        answers_.accepted(
            request, [this, request, record = std::move(record), take = std::move(take)]() mutable {
                if (keepWrites(request, record) && take) {
                    take(record);
                }
            });
        forgetWrites();
    }
    // The read `request` brought nothing; `report` says so when it is the
    // final word.
    void readFailed(int request, Outcome report) {
        answers_.failed(request, std::move(report));
        forgetWrites();
    }
    // The server took the write `request`; `patch` puts its fields into a
    // record (none: the write is the whole record).
    void writeAccepted(int request, Patch patch) {
        if (request == OrderedRecord::kRefused) {
            return;
        }
        writes_.emplace(request, std::move(patch));
        answers_.ended(request);
        forgetWrites();
    }
    // The server did not take the write `request`.
    void writeFailed(int request) {
        answers_.ended(request);
        forgetWrites();
    }

    bool isLoading() const { return answers_.isLoading(); }

  private:
    // Puts the writes accepted since `request` over `record`; false when one
    // of them replaces the whole record.
    bool keepWrites(int request, Record& record) const {
        for (auto write = writes_.upper_bound(request); write != writes_.end(); ++write) {
            if (!write->second) {
                return false;
            }
            write->second(record);
        }
        return true;
    }
    // A write at or below the taken answer is older than every answer that
    // can still be taken.
    void forgetWrites() {
        if (!answers_.isLoading()) {
            writes_.clear();
            return;
        }
        writes_.erase(writes_.begin(), writes_.upper_bound(answers_.taken()));
    }

    const HeldRecords::Record* record_;
    NewestAnswer answers_;
    std::map<int, Patch> writes_;
};
