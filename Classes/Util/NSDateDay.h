#pragma once

#include <QDateTime>

// Day-of-month fields and arithmetic (device calendar and time zone).
class NSDateDay {
  public:
    NSDateDay() = delete;
    static int day(const QDateTime& date);
    // 00:00 of the same day, the day before and the day after.
    static QDateTime dateToday(const QDateTime& date);
    static QDateTime dateYesterday(const QDateTime& date);
    static QDateTime dateTomorrow(const QDateTime& date);
    static QDateTime dateBySettingDay(const QDateTime& date, int day);
    static QDateTime dateByAddingDays(const QDateTime& date, int days);
};
