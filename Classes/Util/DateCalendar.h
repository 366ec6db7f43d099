#pragma once

#include <QDateTime>

#include "Util/DateComponents.h"

// The device's Gregorian calendar in DateClock's time zone: weeks start on
// Sunday (weekday 1) and the week holding 1 January is week 1.
class DateCalendar {
  public:
    enum Unit {
        Year = 1 << 0,
        Month = 1 << 1,
        Day = 1 << 2,
        Hour = 1 << 3,
        Minute = 1 << 4,
        Second = 1 << 5,
        Week = 1 << 6,
        Weekday = 1 << 7,
        WeekOfMonth = 1 << 8,
        WeekOfYear = 1 << 9,
        YearForWeekOfYear = 1 << 10,
    };

    DateCalendar() = delete;

    static int firstWeekday() { return 1; }

    static DateComponents components(int units, const QDateTime& date);
    // Builds a date from fields, carrying overflow over (day 0 is the last
    // day of the month before, month 13 is January of the next year). With a
    // week of year and no day the date is found by week and weekday. Absent
    // fields count as their lowest value.
    static QDateTime dateFromComponents(const DateComponents& components);
    // Calendar addition: years and months keep the day where the month has it
    // (else its last day), days keep the wall-clock time, and hours, minutes
    // and seconds are elapsed time.
    static QDateTime dateByAdding(const DateComponents& amounts, const QDateTime& date);
};
