#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Util/AnswerOrder.h"
#include "Util/HeldRecords.h"
#include "Util/RecordTickets.h"

// The reads and writes of one record the app reads and writes (rule
// ReadsAndWrites of HeldRecords), in the order they were asked; `Value` is
// what a read brings. Each request takes a ticket. Reads follow NewestAnswer
// among themselves; a write is numbered when it is sent, in the same order,
// and:
//
// - While a write is on its way, the answer of every read asked before it
//   waits: whether the server took the write decides what that answer means.
// - An accepted write is newer than every read asked before it. Such a read's
//   answer, when it is still taken, keeps the write's fields: the write's
//   patch goes over it, so what else the read brought is shown and what the
//   write changed is not undone. A write without a patch replaces the whole
//   record: such a read's answer is dropped.
// - A write the server did not take changes no read, and leaves every
//   accepted one before it as it was: where the newest request fails, the
//   last accepted answer decides.
//
// The sender shows an accepted write itself (it knows what it sent), or
// through `apply` where the write's answer is what the keeper shows: `apply`
// then gets a patch that puts the write's fields and then those of every
// newer write accepted so far, so that an older write's late answer undoes
// no newer one. Failures of reads are told as NewestAnswer tells them.
//
// Main thread only; not copyable, since held answers refer to it.
template <typename Record, typename Value>
class RecordOrder {
    static_assert(Record::rule == HeldRecords::Rule::ReadsAndWrites,
                  "RecordOrder orders the records the app reads and writes");

  public:
    using Take = std::function<void(const Value&)>;
    using Patch = std::function<void(Value&)>;
    using Apply = std::function<void(const Patch& patch)>;
    using Outcome = AnswerOrder::Outcome;

    RecordOrder() = default;
    RecordOrder(const RecordOrder&) = delete;
    RecordOrder& operator=(const RecordOrder&) = delete;

    // The ticket of a new read, or of a new write.
    Read<Record> read() { return Read<Record>(answers_.startRead()); }
    Write<Record> write() { return Write<Record>(answers_.startWrite()); }

    // The read was answered with `value`: `take` gets it now, later or
    // never, with the fields of every write accepted since it was asked;
    // `dropped`, when given, runs instead once it is known never to be taken.
    void readAccepted(const Read<Record>& read, Value value, Take take, Outcome dropped = {}) {
        const int request = read.number();
        answers_.accepted(
            request,
            [this, request, value = std::move(value), take = std::move(take), dropped]() mutable {
                if (!keepWrites(request, value)) {
                    if (dropped) {
                        dropped();
                    }
                } else if (take) {
                    take(value);
                }
            },
            dropped);
        forgetWrites();
    }
    // The read brought nothing; `report` says so when it is the final word.
    void readFailed(const Read<Record>& read, Outcome report) {
        answers_.failed(read.number(), std::move(report));
        forgetWrites();
    }
    // The server took the write; `patch` puts its fields into a record (none:
    // the write is the whole record). `apply`, when given, shows it (above).
    void writeAccepted(const Write<Record>& write, Patch patch, Apply apply = {}) {
        const int request = write.number();
        writes_.emplace(request, std::move(patch));
        answers_.ended(request);
        if (apply) {
            apply(patchFrom(request));
        }
        forgetWrites();
    }
    // The server did not take the write.
    void writeFailed(const Write<Record>& write) {
        answers_.ended(write.number());
        forgetWrites();
    }

    bool isLoading() const { return answers_.isLoading(); }

  private:
    // Puts the writes accepted since `request` over `value`; false when one
    // of them replaces the whole record.
    bool keepWrites(int request, Value& value) const {
        for (auto write = writes_.upper_bound(request); write != writes_.end(); ++write) {
            if (!write->second) {
                return false;
            }
            write->second(value);
        }
        return true;
    }
    // The patches of write `request` and of every newer accepted write.
    Patch patchFrom(int request) const {
        std::vector<Patch> patches;
        for (auto write = writes_.lower_bound(request); write != writes_.end(); ++write) {
            if (write->second) {
                patches.push_back(write->second);
            }
        }
        return [patches = std::move(patches)](Value& value) {
            for (const Patch& patch : patches) {
                patch(value);
            }
        };
    }
    // A write's patch is kept while a request older than it is still on
    // its way or held.
    void forgetWrites() {
        const int oldest = answers_.oldestPending();
        if (oldest == 0) {
            writes_.clear();
            return;
        }
        writes_.erase(writes_.begin(), writes_.upper_bound(oldest));
    }

    AnswerOrder answers_;
    std::map<int, Patch> writes_;
};
