#pragma once

#include <cstddef>
#include <string_view>

#include "Util/HeldRecords.h"

// The record of HeldRecords an order object (RecordOrder, NewestAnswer,
// PageCursor, NewestLoad) is made for, and the operations its requests are
// numbered by.
//
// - A record is named as the order is declared: `RecordOf<Rule>` looks the
//   name up as the program is built, and a name the list does not hold, or a
//   record whose rule is not the order's kind, does not build.
// - A request is numbered by the operation it sends: `Operation` does not
//   build for a name no record lists; `OrderedRecord::numbers` then refuses
//   an operation its record does not list as that kind of request. A refused
//   request is logged as an error and gets the number no answer is taken
//   for (kRefused): what it brings is dropped, and the app goes on.
//
// Plain constant data.
namespace held_records {

// Not constexpr: reached while a name is looked up, it stops the build, and
// the compiler names it in its message.
void noRecordOfThisNameInHeldRecords();
void theRecordsRuleIsNotThisOrdersKind();
void noRecordReadsOrWritesThisOperation();

}  // namespace held_records

class OrderedRecord {
  public:
    using Rule = HeldRecords::Rule;

    // The number of a refused request: no order takes its answer.
    static constexpr int kRefused = 0;

    // A request's kind, as its record lists it.
    enum class Kind { Read, Write };

    // Whether `record` lists `operation` as a request of `kind`; an error is
    // logged when it does not.
    static bool numbers(const HeldRecords::Record& record, std::string_view operation, Kind kind);
};

// A record of the list whose rule is one of `Rules`, found by its name as
// the program is built.
template <HeldRecords::Rule... Rules>
class RecordOf {
  public:
    // Implicit, so that an order is declared with the record's name.
    consteval RecordOf(const char* name) : record_(nullptr) {
        const std::size_t at = HeldRecords::indexOf(name);
        if (at == HeldRecords::records().size()) {
            held_records::noRecordOfThisNameInHeldRecords();
        } else if (((HeldRecords::records()[at].rule != Rules) && ...)) {
            held_records::theRecordsRuleIsNotThisOrdersKind();
        }
        record_ = &HeldRecords::records()[at];
    }
    const HeldRecords::Record& record() const { return *record_; }

  private:
    const HeldRecords::Record* record_;
};

// The name of an operation a record of the list reads or writes.
class Operation {
  public:
    consteval Operation(const char* name) : name_(name) {
        if (!HeldRecords::held(name_)) {
            held_records::noRecordReadsOrWritesThisOperation();
        }
    }
    std::string_view name() const { return name_; }

  private:
    std::string_view name_;
};
