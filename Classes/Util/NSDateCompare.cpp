/*
 * Answers date questions in two ways: the day and time checks compare calendar fields read through
 * NSDateComponents, and the ordering checks compare the two instants directly.
 */
#include "Util/NSDateCompare.h"

#include "Util/NSDateComponents.h"

// Compares only year, month and day, so 23:59 and 00:01 of the next day differ, while any two
// times on one day match.
bool NSDateCompare::isEqualToDay(const QDateTime& date, const QDateTime& other) {
    return NSDateComponents::dateComponentsDate(date) ==
           NSDateComponents::dateComponentsDate(other);
}

bool NSDateCompare::isEqualToTime(const QDateTime& date, const QDateTime& other) {
    return NSDateComponents::dateComponentsTime(date) ==
           NSDateComponents::dateComponentsTime(other);
}

bool NSDateCompare::isLessDate(const QDateTime& date, const QDateTime& other) {
    return date < other;
}

bool NSDateCompare::isGreaterDate(const QDateTime& date, const QDateTime& other) {
    return date > other;
}

bool NSDateCompare::isLessOrEqualToDate(const QDateTime& date, const QDateTime& other) {
    return date <= other;
}

bool NSDateCompare::isGreaterOrEqualToDate(const QDateTime& date, const QDateTime& other) {
    return date >= other;
}
