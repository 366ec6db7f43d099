#pragma once

#include <optional>

// A set of calendar fields; a field that was not asked for is absent.
// `week` is the older name of the week of the year and carries the same value.
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> week;
    std::optional<int> weekday;  // 1 is Sunday
    std::optional<int> weekOfMonth;
    std::optional<int> weekOfYear;
    std::optional<int> yearForWeekOfYear;

    bool operator==(const DateComponents&) const = default;
};
