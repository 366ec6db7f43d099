/*
 * Converts between instants and calendar fields in DateClock's time zone. weekdayOf and
 * firstWeekStart give Sunday-first weekdays and the Sunday that opens week 1, and localDateTime
 * turns a date plus any second count into a zoned instant.
 */
#include "Util/DateCalendar.h"

#include "Util/DateClock.h"

namespace {

// Qt numbers Monday 1 to Sunday 7; this turns Sunday into 1, Monday into 2 and Saturday into 7.
int weekdayOf(const QDate& date) {
    return date.dayOfWeek() % 7 + 1;
}

// The Sunday on which week 1 of `year` starts.
QDate firstWeekStart(int year) {
    const QDate jan1(year, 1, 1);
    // A Wednesday 1 January (weekday 4) goes back 3 days, into the December before.
    return jan1.addDays(-(weekdayOf(jan1) - DateCalendar::firstWeekday()));
}

QDateTime localDateTime(const QDate& date, qint64 secondsIntoDay) {
    // Lenient time: carry whole days into the date first.
    qint64 days = secondsIntoDay / 86400;
    qint64 rest = secondsIntoDay % 86400;
    // Division truncates toward zero, so -3600 gives days 0 and rest -3600; this makes it 23:00 of
    // the day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const QDate day = date.addDays(days);
    return QDateTime(day, QTime(0, 0).addSecs(static_cast<int>(rest)), DateClock::timeZone());
}

}  // namespace

DateComponents DateCalendar::components(int units, const QDateTime& date) {
    const QDateTime local = DateClock::local(date);
    const QDate d = local.date();
    const QTime t = local.time();
    DateComponents c;
    if (units & Year)
        c.year = d.year();
    if (units & Month)
        c.month = d.month();
    if (units & Day)
        c.day = d.day();
    if (units & Hour)
        c.hour = t.hour();
    if (units & Minute)
        c.minute = t.minute();
    if (units & Second)
        c.second = t.second();
    if (units & Weekday)
        c.weekday = weekdayOf(d);
    if (units & WeekOfMonth) {
        // With the 1st on a Wednesday the offset is 3, so day 4 (a Saturday) is week 1 and day 5
        // is week 2.
        const int offset = weekdayOf(QDate(d.year(), d.month(), 1)) - firstWeekday();
        c.weekOfMonth = (d.day() - 1 + offset) / 7 + 1;
    }
    if (units & (Week | WeekOfYear | YearForWeekOfYear)) {
        int weekYear = d.year();
        // A late-December date on or after the Sunday that starts next year's week 1 counts as
        // week 1 of that year.
        if (firstWeekStart(weekYear + 1) <= d) {
            ++weekYear;
        }
        const int week = static_cast<int>(firstWeekStart(weekYear).daysTo(d) / 7) + 1;
        if (units & Week)
            c.week = week;
        if (units & WeekOfYear)
            c.weekOfYear = week;
        if (units & YearForWeekOfYear)
            c.yearForWeekOfYear = weekYear;
    }
    return c;
}

QDateTime DateCalendar::dateFromComponents(const DateComponents& c) {
    const qint64 seconds = qint64(c.hour.value_or(0)) * 3600 + qint64(c.minute.value_or(0)) * 60 +
                           c.second.value_or(0);
    const std::optional<int> week = c.weekOfYear ? c.weekOfYear : c.week;
    if (week && !c.day) {
        const int weekYear = c.yearForWeekOfYear.value_or(c.year.value_or(1));
        const QDate date = firstWeekStart(weekYear).addDays(
            qint64(*week - 1) * 7 + (c.weekday.value_or(firstWeekday()) - firstWeekday()));
        return localDateTime(date, seconds);
    }
    // Carry months into years, then days from the first of the month.
    const int monthIndex = c.month.value_or(1) - 1;
    // Month 13 gives index 12, so the year goes up by one and the month is January; month 0 gives
    // index -1, which the sign fix below turns into December of the year before.
    int year = c.year.value_or(1) + monthIndex / 12;
    int month = monthIndex % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    const QDate first(year, month + 1, 1);
    return localDateTime(first.addDays(c.day.value_or(1) - 1), seconds);
}

QDateTime DateCalendar::dateByAdding(const DateComponents& a, const QDateTime& date) {
    const QDateTime local = DateClock::local(date);
    QDate d = local.date();
    d = d.addYears(a.year.value_or(0));
    d = d.addMonths(a.month.value_or(0));
    const int weeks = a.weekOfYear.value_or(a.week.value_or(0));
    // Years and months are added first, so QDate clamps the day to the new month's last day before
    // days, weeks and the weekday amount, all counted as days, are added.
    d = d.addDays(qint64(a.day.value_or(0)) + qint64(weeks) * 7 + a.weekday.value_or(0));
    QDateTime moved(d, local.time(), DateClock::timeZone());
    const qint64 seconds = qint64(a.hour.value_or(0)) * 3600 + qint64(a.minute.value_or(0)) * 60 +
                           a.second.value_or(0);
    // These are elapsed seconds added to the zoned instant, so a daylight-saving change in between
    // shifts the wall-clock result.
    return moved.addSecs(seconds);
}
