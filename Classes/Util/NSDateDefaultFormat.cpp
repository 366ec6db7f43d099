/*
 * Turns a date into the app's display texts: the relative formats measure seconds up to
 * DateClock::now() and test calendar days through NSDateCompare and NSDateDay, while the field
 * formats read weekday, month, day and hour and format in DateClock's local time.
 */
#include "Util/NSDateDefaultFormat.h"

#include <QCoreApplication>

#include "Util/DateClock.h"
#include "Util/NSDateCompare.h"
#include "Util/NSDateDay.h"
#include "Util/NSDateMonth.h"
#include "Util/NSDateTime.h"
#include "Util/NSDateWeek.h"

namespace {

// Seconds from `date` to now (negative for a date in the future).
double secondsAgo(const QDateTime& date) {
    return static_cast<double>(date.msecsTo(DateClock::now())) / 1000.0;
}

QString format(const QDateTime& date, const QString& pattern) {
    return DateClock::local(date).toString(pattern);
}

bool isToday(const QDateTime& date) {
    return NSDateCompare::isEqualToDay(date, DateClock::now());
}

// Matches the calendar day lying `days` before today's midnight, so 1 means yesterday however many
// hours lie between.
bool isDaysAgo(const QDateTime& date, int days) {
    return NSDateCompare::isEqualToDay(
        date, NSDateDay::dateByAddingDays(NSDateDay::dateToday(DateClock::now()), -days));
}

bool isThisYear(const QDateTime& date) {
    return DateClock::local(date).date().year() == DateClock::local(DateClock::now()).date().year();
}

// A date up to ten minutes ahead reads as just now; further ahead, nothing.
QString futureText(double x) {
    // Five minutes ahead gives x = -300 and just now; eleven minutes ahead gives -660 and a null
    // text.
    return x >= -600 ? QStringLiteral("刚刚") : QString();
}

QString localized(const QString& text) {
    // The app ships no other language: the text is its own translation.
    return QCoreApplication::translate("NSDateDefaultFormat", text.toUtf8().constData());
}

QString twoDigits(int value, const QString& suffix) {
    // Pads values below 10 only: 7 gives 07, and 12 stays 12.
    return (value <= 9 ? QStringLiteral("0%1") : QStringLiteral("%1")).arg(value) + suffix;
}

}  // namespace

QString NSDateDefaultFormat::appDefaultFormat(const QDateTime& date) {
    const double x = secondsAgo(date);
    if (x < 0) {
        return futureText(x);
    }
    if (x < 60) {
        return QStringLiteral("刚刚");
    }
    // Checked before the day tests, so 30 minutes ago just after midnight reads as minutes, not
    // yesterday; 90 seconds gives 1 because the division truncates.
    if (x < 3600) {
        return QStringLiteral("%1分钟前").arg(static_cast<int>(x / 60));
    }
    if (isToday(date)) {
        return format(date, QStringLiteral("今天 HH:mm"));
    }
    if (isDaysAgo(date, 1)) {
        return QStringLiteral("昨天");
    }
    if (isDaysAgo(date, 2)) {
        return QStringLiteral("前天");
    }
    // Anything from three days back: month and day within this year, the full date otherwise.
    return format(date, isThisYear(date) ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd"));
}

QString NSDateDefaultFormat::appIncomeDateFormat(const QDateTime& date) {
    const double x = secondsAgo(date);
    if (x < 0) {
        return futureText(x);
    }
    if (isToday(date)) {
        return format(date, QStringLiteral("今天 HH:mm"));
    }
    if (isDaysAgo(date, 1)) {
        return format(date, QStringLiteral("昨天 HH:mm"));
    }
    return format(date, QStringLiteral("yyyy/MM/dd HH:mm"));
}

QString NSDateDefaultFormat::appSpecialFormat(const QDateTime& date) {
    // Only past dates are blanked; a date equal to now passes.
    if (date < DateClock::now()) {
        return QString();
    }
    if (isToday(date)) {
        return format(date, QStringLiteral("HH:mm"));
    }
    return format(date, isThisYear(date) ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd"));
}

QString NSDateDefaultFormat::dayWithSpecialFormat(const QDateTime& date) {
    return twoDigits(NSDateDay::day(date), QString());
}

QString NSDateDefaultFormat::monthWithSpecialFormat(const QDateTime& date) {
    return twoDigits(NSDateMonth::month(date), QStringLiteral(" 月"));
}

QString NSDateDefaultFormat::weekWithSpecialFormat(const QDateTime& date) {
    static const char* const kNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // Expects weekday 1 (Sunday) to 7, mapped to indices 0 to 6.
    return localized(QString::fromUtf8(kNames[NSDateWeek::weekday(date) - 1]));
}

QString NSDateDefaultFormat::amOrPMWithSpecialFormat(const QDateTime& date) {
    // Hour 12 and later reads as afternoon; the time shown beside it in scheduleListDateFormat
    // stays in 24-hour form.
    return localized(NSDateTime::hour(date) < 12 ? QStringLiteral("上午") : QStringLiteral("下午"));
}

QString NSDateDefaultFormat::timeWithSpecialFormat(const QDateTime& date) {
    return format(date, QStringLiteral("HH:mm"));
}

QString NSDateDefaultFormat::scheduleListDateFormat(const QDateTime& date) {
    // Weekday, half-day marker and HH:mm, joined by single spaces.
    return weekWithSpecialFormat(date) + QLatin1Char(' ') + amOrPMWithSpecialFormat(date) +
           QLatin1Char(' ') + timeWithSpecialFormat(date);
}

QString NSDateDefaultFormat::scheduleDetailDateFormat(const QDateTime& date) {
    return format(date, QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           weekWithSpecialFormat(date) + QLatin1Char(' ') + timeWithSpecialFormat(date);
}
