/*
 * Reads and shifts weeks: the start and end of a week come from one day computation over the date
 * and weekday fields, setting the week of the month is turned into setting the week of the year,
 * and shifts go through DateCalendar::dateByAdding.
 */
#include "Util/NSDateWeek.h"

#include "Util/DateCalendar.h"
#include "Util/NSDateComponents.h"

namespace {

QDateTime weekDay(const QDateTime& date, int offsetFromStart) {
    DateComponents c = NSDateComponents::dateComponentsWeekday(date);
    // Steps back from the date's weekday to the calendar's first weekday: Wednesday the 15th
    // (weekday 4) with first weekday 1 gives day 12, and offset 6 gives 18. Week and weekday are
    // cleared so they cannot contradict the new day.
    c.day = DateCalendar::firstWeekday() + *c.day - *c.weekday + offsetFromStart;
    c.week.reset();
    c.weekday.reset();
    return DateCalendar::dateFromComponents(c);
}

}  // namespace

int NSDateWeek::weekOfMonth(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::WeekOfMonth, date).weekOfMonth;
}

int NSDateWeek::weekOfYear(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::WeekOfYear, date).weekOfYear;
}

int NSDateWeek::weekday(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Weekday, date).weekday;
}

QDateTime NSDateWeek::dateWeekStart(const QDateTime& date) {
    return weekDay(date, 0);
}

QDateTime NSDateWeek::dateWeekEnd(const QDateTime& date) {
    return weekDay(date, 6);
}

QDateTime NSDateWeek::dateWeekAgo(const QDateTime& date) {
    return dateByAddingWeek(date, -1);
}

QDateTime NSDateWeek::dateWeekAhead(const QDateTime& date) {
    return dateByAddingWeek(date, 1);
}

QDateTime NSDateWeek::dateBySettingWeekOfYear(const QDateTime& date, int weekOfYear) {
    DateComponents c = NSDateComponents::dateComponentsWeekTime(date);
    c.weekOfYear = weekOfYear;
    c.week = weekOfYear;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateWeek::dateBySettingWeekOfMonth(const QDateTime& date, int weekOfMonth) {
    const DateComponents c = NSDateComponents::dateComponentsWeek(date);
    // Shifts by the gap between the two week counts: a date in week 3 of its month and week 11 of
    // its year, asked for week 1 of the month, sets week 9 of the year.
    return dateBySettingWeekOfYear(date, weekOfMonth + *c.weekOfYear - *c.weekOfMonth);
}

QDateTime NSDateWeek::dateBySettingWeekday(const QDateTime& date, int weekday) {
    DateComponents amounts;
    amounts.weekday = weekday - NSDateWeek::weekday(date);
    return DateCalendar::dateByAdding(amounts, date);
}

QDateTime NSDateWeek::dateByAddingWeek(const QDateTime& date, int weeks) {
    DateComponents amounts;
    amounts.weekOfYear = weeks;
    return DateCalendar::dateByAdding(amounts, date);
}
