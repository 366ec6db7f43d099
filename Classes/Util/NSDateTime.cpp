/*
 * Reads, sets and adds hours, minutes and seconds: each read asks DateCalendar for one field, each
 * setter rebuilds from the full date-time set with fields replaced, and every adder goes through
 * the three-amount dateByAddingHour.
 */
#include "Util/NSDateTime.h"

#include "Util/DateCalendar.h"
#include "Util/NSDateComponents.h"

int NSDateTime::hour(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Hour, date).hour;
}

int NSDateTime::minute(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Minute, date).minute;
}

int NSDateTime::second(const QDateTime& date) {
    return *DateCalendar::components(DateCalendar::Second, date).second;
}

// Takes both the date and the time fields, so the date and the other time fields survive the
// rebuild and only the hour changes.
QDateTime NSDateTime::dateBySettingHour(const QDateTime& date, int hour) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.hour = hour;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateTime::dateBySettingMinute(const QDateTime& date, int minute) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.minute = minute;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateTime::dateBySettingSecond(const QDateTime& date, int second) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.second = second;
    return DateCalendar::dateFromComponents(c);
}

QDateTime NSDateTime::dateBySettingHour(const QDateTime& date, int hour, int minute, int second) {
    DateComponents c = NSDateComponents::dateComponentsDateTime(date);
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    return DateCalendar::dateFromComponents(c);
}

// Passes zero for the other two amounts; dateByAddingMinute(d, 90) likewise sends hour 0, minute
// 90 and second 0 in one dateByAdding call.
QDateTime NSDateTime::dateByAddingHour(const QDateTime& date, int hours) {
    return dateByAddingHour(date, hours, 0, 0);
}

QDateTime NSDateTime::dateByAddingMinute(const QDateTime& date, int minutes) {
    return dateByAddingHour(date, 0, minutes, 0);
}

QDateTime NSDateTime::dateByAddingSecond(const QDateTime& date, int seconds) {
    return dateByAddingHour(date, 0, 0, seconds);
}

// All three amounts go into one field set and one dateByAdding call, so 1 hour and 30 minutes move
// the date once rather than in two steps.
QDateTime NSDateTime::dateByAddingHour(const QDateTime& date, int hours, int minutes, int seconds) {
    DateComponents amounts;
    amounts.hour = hours;
    amounts.minute = minutes;
    amounts.second = seconds;
    return DateCalendar::dateByAdding(amounts, date);
}
