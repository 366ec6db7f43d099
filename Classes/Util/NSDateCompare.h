#pragma once

#include <QDateTime>

// Comparing dates by calendar fields or as instants.
class NSDateCompare {
  public:
    NSDateCompare() = delete;
    // Same day, month and year in the device's time zone.
    static bool isEqualToDay(const QDateTime& date, const QDateTime& other);
    // Same hour, minute and second.
    static bool isEqualToTime(const QDateTime& date, const QDateTime& other);
    static bool isLessDate(const QDateTime& date, const QDateTime& other);
    static bool isGreaterDate(const QDateTime& date, const QDateTime& other);
    static bool isLessOrEqualToDate(const QDateTime& date, const QDateTime& other);
    static bool isGreaterOrEqualToDate(const QDateTime& date, const QDateTime& other);
};
