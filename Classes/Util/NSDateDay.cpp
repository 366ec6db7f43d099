/*
 * Reads and shifts the day of month; the midnight helpers rebuild a date from its date-only
 * fields, which drops the time.
 */
#include "Util/NSDateDay.h"

#include "Util/DateCalendar.h"
#include "Util/NSDateComponents.h"

namespace {

QDateTime midnightWithDayOffset(const QDateTime& date, int offset) {
    DateComponents c = NSDateComponents::dateComponentsDate(date);
    // The day may leave the month, as day 0 does for yesterday on the 1st; the header's meaning
    // depends on DateCalendar rolling it into the neighbouring month.
    c.day = *c.day + offset;
    return DateCalendar::dateFromComponents(c);
}

}  // namespace

int NSDateDay::day(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Day, date).day;
}

QDateTime NSDateDay::dateToday(const QDateTime& date) {
    return midnightWithDayOffset(date, 0);
}

QDateTime NSDateDay::dateYesterday(const QDateTime& date) {
    return midnightWithDayOffset(date, -1);
}

QDateTime NSDateDay::dateTomorrow(const QDateTime& date) {
    return midnightWithDayOffset(date, 1);
}

QDateTime NSDateDay::dateBySettingDay(const QDateTime& date, int day) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.day = day;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateDay::dateByAddingDays(const QDateTime& date, int days) {
    DateComponents amounts;
    amounts.day = days;
    return DateCalendar::dateByAdding(amounts, date);
}
