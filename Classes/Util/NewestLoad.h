#pragma once

#include "Util/HeldRecords.h"
#include "Util/RecordTickets.h"

// The loads of a record loaded one at a time (rule OneAtATime of
// HeldRecords): each load takes a ticket, a new load supersedes any still on
// its way, and only the answer of the newest load is used (a superseded
// answer is dropped when it comes). A list that asks nothing while a load is
// out checks isLoading() first. Plain data, main thread only.
template <typename Record>
class NewestLoad {
    static_assert(Record::rule == HeldRecords::Rule::OneAtATime,
                  "NewestLoad orders the records loaded one at a time");

  public:
    // The ticket of a new load, which supersedes any on its way.
    Read<Record> start() {
        loading_ = true;
        return Read<Record>(++newest_);
    }
    // Whether the answer of `load` is still wanted: it is the newest load,
    // which then is no longer on its way.
    bool end(const Read<Record>& load) {
        if (load.number() != newest_) {
            return false;
        }
        loading_ = false;
        return true;
    }
    // Drops every load on its way: their answers are not used.
    void drop() {
        ++newest_;
        loading_ = false;
    }
    // Whether the newest load is still on its way.
    bool isLoading() const { return loading_; }

  private:
    int newest_ = 0;
    bool loading_ = false;
};
