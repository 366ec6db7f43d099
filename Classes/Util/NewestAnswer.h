#pragma once

#include <utility>

#include "Util/AnswerOrder.h"
#include "Util/HeldRecords.h"
#include "Util/RecordTickets.h"

// The order of the reads of a record the app only reads (rule NewestRead of
// HeldRecords): each read takes a ticket, and the record shown is the one
// the newest accepted answer brought.
//
// - An accepted answer is taken (its outcome runs) unless a newer answer was
//   taken already. While a newer read is still on its way it is held: a
//   newer accepted answer drops it, and it is taken once every newer read
//   failed. So where the newest read fails, the last accepted answer decides.
// - A failed answer (refusal, transport failure) is reported only when it is
//   the newest read's and no older read still on its way ends accepted;
//   older failures are never reported.
//
// Outcomes run inside accepted()/failed(), after the bookkeeping. Plain
// data, main thread only.
template <typename Record>
class NewestAnswer {
    static_assert(Record::rule == HeldRecords::Rule::NewestRead,
                  "NewestAnswer orders the records the app only reads");

  public:
    using Outcome = AnswerOrder::Outcome;

    // The ticket of a new read.
    Read<Record> start() { return Read<Record>(answers_.startRead()); }
    // The answer of `read` was accepted; `take` shows it, now, later or never.
    void accepted(const Read<Record>& read, Outcome take) {
        answers_.accepted(read.number(), std::move(take));
    }
    // The answer of `read` brought nothing to show; `report` says so, when it
    // is the final word.
    void failed(const Read<Record>& read, Outcome report) {
        answers_.failed(read.number(), std::move(report));
    }
    // Whether a read is still on its way.
    bool isLoading() const { return answers_.isLoading(); }

  private:
    AnswerOrder answers_;
};
