/*
 * Declares the time-of-day helpers as static members of a class that cannot be instantiated.
 */
#pragma once

#include <QDateTime>

// Time-of-day fields and arithmetic of a date (device calendar and time zone).
class NSDateTime {
  public:
    NSDateTime() = delete;
    static int hour(const QDateTime& date);
    static int minute(const QDateTime& date);
    static int second(const QDateTime& date);
    static QDateTime dateBySettingHour(const QDateTime& date, int hour);
    static QDateTime dateBySettingMinute(const QDateTime& date, int minute);
    static QDateTime dateBySettingSecond(const QDateTime& date, int second);
    // Sets hour, minute and second in one rebuild instead of three chained setters.
    static QDateTime dateBySettingHour(const QDateTime& date, int hour, int minute, int second);
    static QDateTime dateByAddingHour(const QDateTime& date, int hours);
    static QDateTime dateByAddingMinute(const QDateTime& date, int minutes);
    static QDateTime dateByAddingSecond(const QDateTime& date, int seconds);
    // The one-amount adders are this call with the other two amounts set to zero.
    static QDateTime dateByAddingHour(const QDateTime& date, int hours, int minutes, int seconds);
};
