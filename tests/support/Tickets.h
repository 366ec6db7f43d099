#pragma once

// Tickets of held records for tests that send an operation by itself, as a
// screen of the record would: each comes from an order of the record's rule
// made for that one request (Util/HeldRecords.h).

#include "Util/HeldRecords.h"
#include "Util/NewestAnswer.h"
#include "Util/NewestLoad.h"
#include "Util/PageCursor.h"
#include "Util/RecordOrder.h"

namespace testing_support {

template <typename Record>
Read<Record> readTicket() {
    using Rule = HeldRecords::Rule;
    if constexpr (Record::rule == Rule::ReadsAndWrites) {
        RecordOrder<Record, int> order;
        return order.read();
    } else if constexpr (Record::rule == Rule::NewestRead) {
        NewestAnswer<Record> order;
        return order.start();
    } else if constexpr (Record::rule == Rule::Paged) {
        PageCursor<int, Record> order;
        return order.reload();
    } else {
        NewestLoad<Record> order;
        return order.start();
    }
}

template <typename Record>
Write<Record> writeTicket() {
    if constexpr (Record::rule == HeldRecords::Rule::ReadsAndWrites) {
        RecordOrder<Record, int> order;
        return order.write();
    } else {
        PageCursor<int, Record> order;
        return order.write();
    }
}

}  // namespace testing_support
