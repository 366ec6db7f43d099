#pragma once

#include <QDateTime>

// Week fields and arithmetic (device calendar: weeks start on Sunday).
class NSDateWeek {
  public:
    NSDateWeek() = delete;
    static int weekOfMonth(const QDateTime& date);
    static int weekOfYear(const QDateTime& date);
    static int weekday(const QDateTime& date);  // 1 is Sunday
    // 00:00 of the first and of the last day of the date's week.
    static QDateTime dateWeekStart(const QDateTime& date);
    static QDateTime dateWeekEnd(const QDateTime& date);
    static QDateTime dateWeekAgo(const QDateTime& date);
    static QDateTime dateWeekAhead(const QDateTime& date);
    static QDateTime dateBySettingWeekOfYear(const QDateTime& date, int weekOfYear);
    static QDateTime dateBySettingWeekOfMonth(const QDateTime& date, int weekOfMonth);
    static QDateTime dateBySettingWeekday(const QDateTime& date, int weekday);
    static QDateTime dateByAddingWeek(const QDateTime& date, int weeks);
};
