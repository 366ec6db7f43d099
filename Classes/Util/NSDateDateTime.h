#pragma once

#include <QDateTime>

#include "Util/DateComponents.h"

// Making dates from calendar fields (device calendar and time zone).
class NSDateDateTime {
  public:
    NSDateDateTime() = delete;
    // 00:00 of that day.
    static QDateTime dateWithYear(int year, int month, int day);
    static QDateTime dateWithYear(int year, int month, int day, int hour, int minute, int second);
    // A field set with only year, month and day.
    static DateComponents dateComponentsWith(int year, int month, int day);
};
