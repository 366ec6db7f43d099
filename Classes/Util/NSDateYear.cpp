/*
 * Reads and shifts the year; start and end are made by NSDateDateTime from year, month and day
 * only, so both fall at 00:00.
 */
#include "Util/NSDateYear.h"

#include "Util/DateCalendar.h"
#include "Util/NSDateComponents.h"
#include "Util/NSDateDateTime.h"

int NSDateYear::year(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Year, date).year;
}

QDateTime NSDateYear::dateYearStart(const QDateTime& date) {
    return NSDateDateTime::dateWithYear(year(date), 1, 1);
}

QDateTime NSDateYear::dateYearEnd(const QDateTime& date) {
    // Day 0 of January of the next year: for 2024 it asks for (2025, 1, 0), which the header's 31
    // December needs DateCalendar to roll back one day.
    return NSDateDateTime::dateWithYear(year(date) + 1, 1, 0);
}

QDateTime NSDateYear::dateYearAgo(const QDateTime& date) {
    return dateByAddingYear(date, -1);
}

QDateTime NSDateYear::dateYearAhead(const QDateTime& date) {
    return dateByAddingYear(date, 1);
}

QDateTime NSDateYear::dateBySettingYear(const QDateTime& date, int year) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.year = year;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateYear::dateByAddingYear(const QDateTime& date, int years) {
    DateComponents amounts;
    amounts.year = years;
    return DateCalendar::dateByAdding(amounts, date);
}
