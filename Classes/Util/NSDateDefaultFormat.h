#pragma once

#include <QDateTime>
#include <QString>

// The app's date texts for rows and cells. "Now" and the time zone come from
// DateClock; a null text means "show nothing".
class NSDateDefaultFormat {
  public:
    NSDateDefaultFormat() = delete;

    // "刚刚", "%d分钟前", "今天 HH:mm", "昨天", "前天", "MM-dd" or "yyyy-MM-dd".
    static QString appDefaultFormat(const QDateTime& date);
    // Message and gift times: "刚刚", "今天 HH:mm", "昨天 HH:mm" or
    // "yyyy/MM/dd HH:mm".
    static QString appIncomeDateFormat(const QDateTime& date);
    // For dates from now on: "HH:mm", "MM-dd" or "yyyy-MM-dd".
    static QString appSpecialFormat(const QDateTime& date);

    static QString dayWithSpecialFormat(const QDateTime& date);
    static QString monthWithSpecialFormat(const QDateTime& date);
    static QString weekWithSpecialFormat(const QDateTime& date);
    static QString amOrPMWithSpecialFormat(const QDateTime& date);
    static QString timeWithSpecialFormat(const QDateTime& date);
    static QString scheduleListDateFormat(const QDateTime& date);
    static QString scheduleDetailDateFormat(const QDateTime& date);
};
