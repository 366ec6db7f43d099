#pragma once

#include "Util/OrderedRecord.h"

// The loads of one list, one on its way at a time: each load gets a number,
// a new load supersedes any still on its way, and only the answer of the
// newest load is used (a superseded answer is dropped when it comes).
// It is made for a record of HeldRecords whose rule is OneAtATime, and
// numbers only the reads that record lists; any other operation is refused
// (OrderedRecord): its load supersedes nothing and its answer is dropped.
// Plain data, main thread only.
class NewestLoad {
  public:
    explicit NewestLoad(RecordOf<HeldRecords::Rule::OneAtATime> record)
        : record_(&record.record()) {}

    // Numbers a new load of `operation`, which supersedes any on its way.
    int start(Operation operation) {
        if (!OrderedRecord::numbers(*record_, operation.name(), OrderedRecord::Kind::Read)) {
            return OrderedRecord::kRefused;
        }
        loading_ = true;
        return ++newest_;
    }
    // Whether the answer of `load` is still wanted: it is the newest load,
    // which then is no longer on its way.
    bool end(int load) {
        if (load == OrderedRecord::kRefused || load != newest_) {
            return false;
        }
        loading_ = false;
        return true;
    }
    // Whether the newest load is still on its way.
    bool isLoading() const { return loading_; }

  private:
    const HeldRecords::Record* record_;
    int newest_ = 0;
    bool loading_ = false;
};
