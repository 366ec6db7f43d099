/*
 * Names the calendar field sets the date helpers read, each a static function over one of the unit
 * masks below; callers dereference only the fields whose unit their mask asked for.
 */
#pragma once

#include <QDateTime>

#include "Util/DateCalendar.h"
#include "Util/DateComponents.h"

// Calendar field sets of a date (device calendar and time zone).
class NSDateComponents {
  public:
    NSDateComponents() = delete;
    static DateComponents dateComponentsTime(const QDateTime& date);
    static DateComponents dateComponentsDate(const QDateTime& date);
    static DateComponents dateComponentsDateTime(const QDateTime& date);
    static DateComponents dateComponentsWeek(const QDateTime& date);
    static DateComponents dateComponentsWeekday(const QDateTime& date);
    static DateComponents dateComponentsWeekTime(const QDateTime& date);
    // Any set of DateCalendar::Unit flags.
    static DateComponents dateComponents(const QDateTime& date, int units);

    // The masks are OR-ed DateCalendar unit flags, so they combine, as kDate | kTime does for the
    // full date and time.
    static constexpr int kTime = DateCalendar::Hour | DateCalendar::Minute | DateCalendar::Second;
    static constexpr int kDate = DateCalendar::Year | DateCalendar::Month | DateCalendar::Day;
    // Holds no Month or Day, so a week field changed in such a set has no day of month to
    // contradict it.
    static constexpr int kWeek = DateCalendar::Year | DateCalendar::Week | DateCalendar::Weekday |
                                 DateCalendar::WeekOfMonth | DateCalendar::WeekOfYear |
                                 DateCalendar::YearForWeekOfYear;
};
