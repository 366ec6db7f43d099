#pragma once

#include <QDateTime>

// Year fields and arithmetic (device calendar and time zone).
class NSDateYear {
  public:
    NSDateYear() = delete;
    static int year(const QDateTime& date);
    // 00:00 of 1 January and of 31 December.
    static QDateTime dateYearStart(const QDateTime& date);
    static QDateTime dateYearEnd(const QDateTime& date);
    static QDateTime dateYearAgo(const QDateTime& date);
    static QDateTime dateYearAhead(const QDateTime& date);
    static QDateTime dateBySettingYear(const QDateTime& date, int year);
    static QDateTime dateByAddingYear(const QDateTime& date, int years);
};
