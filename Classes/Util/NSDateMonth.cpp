/*
 * Reads and shifts the month; start and end are rebuilt from date-only fields, so both fall at
 * 00:00, while the setters keep the time.
 */
#include "Util/NSDateMonth.h"

#include "Util/DateCalendar.h"
#include "Util/NSDateComponents.h"

int NSDateMonth::month(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Month, date).month;
}

QDateTime NSDateMonth::dateMonthStart(const QDateTime& date) {
    DateComponents c = NSDateComponents::dateComponentsDate(date);
    c.day = 1;
    return DateCalendar::dateFromComponents(c);
}

// Day 0 of the next month stands for the last day of this one: 15 December 2024 gives month 13,
// day 0, which the header's contract needs DateCalendar to read as 31 December 2024.
QDateTime NSDateMonth::dateMonthEnd(const QDateTime& date) {
    DateComponents c = NSDateComponents::dateComponentsDate(date);
    c.month = *c.month + 1;
    c.day = 0;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateMonth::dateMonthAgo(const QDateTime& date) {
    return dateByAddingMonth(date, -1);
}

QDateTime NSDateMonth::dateMonthAhead(const QDateTime& date) {
    return dateByAddingMonth(date, 1);
}

QDateTime NSDateMonth::dateBySettingMonth(const QDateTime& date, int month) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.month = month;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateMonth::dateByAddingMonth(const QDateTime& date, int months) {
    DateComponents amounts;
    amounts.month = months;
    return DateCalendar::dateByAdding(amounts, date);
}
