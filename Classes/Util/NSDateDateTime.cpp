/*
 * Builds dates from calendar fields: every path fills a field set through dateComponentsWith and
 * hands it to DateCalendar::dateFromComponents.
 */
#include "Util/NSDateDateTime.h"

#include "Util/DateCalendar.h"

QDateTime NSDateDateTime::dateWithYear(int year, int month, int day) {
    return DateCalendar::dateFromComponents(dateComponentsWith(year, month, day));
}

QDateTime NSDateDateTime::dateWithYear(int year, int month, int day, int hour, int minute,
                                       int second) {
    DateComponents c = dateComponentsWith(year, month, day);
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    return DateCalendar::dateFromComponents(c);
}

// Hour, minute and second stay empty here; NSDateYear passes day 0 through this.
DateComponents NSDateDateTime::dateComponentsWith(int year, int month, int day) {
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return c;
}
