#pragma once

#include <QString>
#include <QtGlobal>

// Texts of server timestamps (whole Unix seconds) for lists and rows, and
// today's day key. "Now" and the time zone come from DateClock.
class DateUtil {
  public:
    DateUtil() = delete;

    // Relative text of the conversation list ("2分钟之前", "今天 9:05", or a
    // full date).
    static QString getFixDateTime(qint32 timestamp);
    // "%ld-%ld-%ld %ld:%ld:%ld", no field padded.
    static QString getDateTime(qint32 timestamp);
    // Today as "yyyyMMdd" in the device's time zone.
    static QString getShortDate();
    // "yyyy-MM-dd HH:mm:ss".
    static QString stringFromAPIDate(qint32 timestamp);
    static QString getDateTimeFromTimesp(qint32 timestamp);
};
