#pragma once

#include <QDateTime>

// Month fields and arithmetic (device calendar and time zone).
class NSDateMonth {
  public:
    NSDateMonth() = delete;
    static int month(const QDateTime& date);
    // 00:00 of the first and of the last day of the month.
    static QDateTime dateMonthStart(const QDateTime& date);
    static QDateTime dateMonthEnd(const QDateTime& date);
    static QDateTime dateMonthAgo(const QDateTime& date);
    static QDateTime dateMonthAhead(const QDateTime& date);
    static QDateTime dateBySettingMonth(const QDateTime& date, int month);
    static QDateTime dateByAddingMonth(const QDateTime& date, int months);
};
