/*
 * Each named field set is a fixed mask of DateCalendar unit flags, passed to dateComponents, which
 * is the one place that asks DateCalendar for the fields.
 */
#include "Util/NSDateComponents.h"

DateComponents NSDateComponents::dateComponentsTime(const QDateTime& date) {
    return dateComponents(date, kTime);
}

DateComponents NSDateComponents::dateComponentsDate(const QDateTime& date) {
    return dateComponents(date, kDate);
}

DateComponents NSDateComponents::dateComponentsDateTime(const QDateTime& date) {
    return dateComponents(date, kDate | kTime);
}

DateComponents NSDateComponents::dateComponentsWeek(const QDateTime& date) {
    return dateComponents(date, kWeek);
}

// Date fields plus Week and Weekday: NSDateWeek needs both the day and the weekday from one set to
// find the first day of the week.
DateComponents NSDateComponents::dateComponentsWeekday(const QDateTime& date) {
    return dateComponents(date, kDate | DateCalendar::Week | DateCalendar::Weekday);
}

DateComponents NSDateComponents::dateComponentsWeekTime(const QDateTime& date) {
    return dateComponents(date, kWeek | kTime);
}

DateComponents NSDateComponents::dateComponents(const QDateTime& date, int units) {
    return DateCalendar::components(units, date);
}
