/*
 * Exercises the date helper classes on a device fixed at GMT+8 with a settable clock: month and
 * year bounds, moves by day, week, month and year, week numbering, comparisons, relative display
 * texts and dates built from fields. Every expected value is local wall time at GMT+8. Several
 * cases sit where the local day differs from the GMT day, so a helper that used GMT instead of the
 * device zone would fail them. Weeks run Sunday to Saturday, with Sunday as weekday 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DateTestClock.h"
#include "Util/NSDateCompare.h"
#include "Util/NSDateComponents.h"
#include "Util/NSDateDateTime.h"
#include "Util/NSDateDay.h"
#include "Util/NSDateDefaultFormat.h"
#include "Util/NSDateMonth.h"
#include "Util/NSDateTime.h"
#include "Util/NSDateWeek.h"
#include "Util/NSDateYear.h"

namespace {

using DateCategoriesTest = DateAtGmt8;

// Renders an instant as GMT+8 ISO text to whole seconds, so a failure prints readable wall times
// for both sides.
std::string text(const QDateTime& dt) {
    return dt.toTimeZone(QTimeZone(8 * 3600)).toString(Qt::ISODate).toStdString();
}

TEST_F(DateCategoriesTest, MonthAndYearEndsAreMidnightOfTheLastDay) {
    // Every day of February 2016 at its last second must map to the same bounds, which also covers
    // the leap day.
    for (int day = 1; day <= 29; ++day) {
        const QDateTime date = at(2016, 2, day, 23, 59, 59);
        // A month's end is midnight at the start of its last day, not that day's last second.
        EXPECT_EQ(NSDateMonth::dateMonthEnd(date), at(2016, 2, 29)) << day;
        EXPECT_EQ(NSDateMonth::dateMonthStart(date), at(2016, 2, 1)) << day;
        EXPECT_EQ(NSDateYear::dateYearEnd(date), at(2016, 12, 31)) << day;
        EXPECT_EQ(NSDateYear::dateYearStart(date), at(2016, 1, 1)) << day;
    }
    // 2015 is not a leap year, so its February ends on the 28th.
    EXPECT_EQ(NSDateMonth::dateMonthEnd(at(2015, 2, 10)), at(2015, 2, 28));
    EXPECT_EQ(NSDateMonth::dateMonthEnd(at(2015, 12, 31, 12)), at(2015, 12, 31));
    // 1 March 00:30 here is still February at GMT.
    EXPECT_EQ(NSDateMonth::dateMonthEnd(at(2016, 3, 1, 0, 30)), at(2016, 3, 31));
}

TEST_F(DateCategoriesTest, DayWeekMonthAndYearMoves) {
    using Op = std::function<QDateTime(const QDateTime&)>;
    // 1 March 2016 is a Tuesday, so its week runs from Sunday 28 February to Saturday 5 March.
    // Month and year moves clamp to the last day the target month has (31 January plus a month
    // gives 29 February; 29 February plus a year gives 28 February 2017). Setting a field to a day
    // the month lacks runs on instead (day 31 of February 2016 is 2 March, and setting 2017 on 29
    // February gives 1 March).
    const struct {
        const char* name;
        // A std::function lets plain function pointers and lambdas that fix an extra argument
        // share one table. The week setters keep the weekday: Wednesday 2 March set to week 1 of
        // 2016 gives Wednesday 30 December 2015, because that week runs from 27 December;
        // Wednesday 9 March set to week 1 of March gives 2 March.
        Op op;
        QDateTime from;
        QDateTime expected;
    } cases[] = {
        {"yesterday across February's end", &NSDateDay::dateYesterday, at(2016, 3, 1, 0, 10),
         at(2016, 2, 29)},
        {"tomorrow across the leap day", &NSDateDay::dateTomorrow, at(2016, 2, 29, 23, 50),
         at(2016, 3, 1)},
        {"tomorrow across the year", &NSDateDay::dateTomorrow, at(2015, 12, 31, 8), at(2016, 1, 1)},
        {"today", &NSDateDay::dateToday, at(2016, 3, 1, 7, 59), at(2016, 3, 1)},
        {"week start back into February", &NSDateWeek::dateWeekStart, at(2016, 3, 1, 9),
         at(2016, 2, 28)},
        {"week end", &NSDateWeek::dateWeekEnd, at(2016, 3, 1, 9), at(2016, 3, 5)},
        {"week start of a Sunday", &NSDateWeek::dateWeekStart, at(2016, 2, 28, 9), at(2016, 2, 28)},
        {"a week ago keeps the time", &NSDateWeek::dateWeekAgo, at(2016, 3, 3, 9, 15),
         at(2016, 2, 25, 9, 15)},
        {"month ahead keeps a day the month has", &NSDateMonth::dateMonthAhead, at(2016, 1, 29, 10),
         at(2016, 2, 29, 10)},
        {"month ahead from 31 January ends in February", &NSDateMonth::dateMonthAhead,
         at(2016, 1, 31, 10), at(2016, 2, 29, 10)},
        {"month ago across the year", &NSDateMonth::dateMonthAgo, at(2016, 1, 15),
         at(2015, 12, 15)},
        {"year ahead from the leap day", &NSDateYear::dateYearAhead, at(2016, 2, 29, 6),
         at(2017, 2, 28, 6)},
        {"Sunday of the same week", [](auto& d) { return NSDateWeek::dateBySettingWeekday(d, 1); },
         at(2016, 3, 2, 10), at(2016, 2, 28, 10)},
        {"week 1 of 2016 begins in 2015",
         [](auto& d) { return NSDateWeek::dateBySettingWeekOfYear(d, 1); }, at(2016, 3, 2, 10),
         at(2015, 12, 30, 10)},
        {"week 1 of the month", [](auto& d) { return NSDateWeek::dateBySettingWeekOfMonth(d, 1); },
         at(2016, 3, 9, 10), at(2016, 3, 2, 10)},
        {"day 31 of February runs on into March",
         [](auto& d) { return NSDateDay::dateBySettingDay(d, 31); }, at(2016, 2, 10, 10),
         at(2016, 3, 2, 10)},
        {"hour 25 runs on into the next day",
         [](auto& d) { return NSDateTime::dateBySettingHour(d, 25); }, at(2016, 2, 29, 10, 5),
         at(2016, 3, 1, 1, 5)},
        {"adding 90 minutes", [](auto& d) { return NSDateTime::dateByAddingMinute(d, 90); },
         at(2016, 2, 29, 23, 0), at(2016, 3, 1, 0, 30)},
        {"adding two days", [](auto& d) { return NSDateDay::dateByAddingDays(d, 2); },
         at(2016, 2, 28, 23, 0), at(2016, 3, 1, 23, 0)},
        {"setting the year of the leap day",
         [](auto& d) { return NSDateYear::dateBySettingYear(d, 2017); }, at(2016, 2, 29, 8),
         at(2017, 3, 1, 8)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.op(c.from)), text(c.expected)) << c.name;
    }
}

TEST_F(DateCategoriesTest, WeekFieldsAroundTheTurnOfTheYear) {
    // Week 1 of a year is the Sunday-to-Saturday week holding 1 January, so 31 December 2015 is in
    // week 1 of 2016. Sunday 3 January starts week 2, and 28 February is 56 days later, so 29
    // February falls in week 10.
    const struct {
        QDateTime date;
        int weekday, weekOfMonth, weekOfYear, yearForWeekOfYear;
    } cases[] = {
        {at(2015, 12, 26), 7, 4, 52, 2015},  // Saturday
        {at(2015, 12, 31), 5, 5, 1, 2016},   // in the week of 1 January
        {at(2016, 1, 1), 6, 1, 1, 2016},
        {at(2016, 1, 3), 1, 2, 2, 2016},  // Sunday starts week 2
        {at(2016, 2, 29), 2, 5, 10, 2016},
    };
    for (const auto& c : cases) {
        // weekOfMonth counts the same way: February 2016 starts on a Monday, so its week 1 begins
        // on 31 January and the 29th is in week 5.
        const DateComponents w = NSDateComponents::dateComponentsWeek(c.date);
        EXPECT_EQ(w.weekday, c.weekday) << text(c.date);
        EXPECT_EQ(w.weekOfMonth, c.weekOfMonth) << text(c.date);
        EXPECT_EQ(w.weekOfYear, c.weekOfYear) << text(c.date);
        EXPECT_EQ(w.week, c.weekOfYear) << text(c.date);
        EXPECT_EQ(w.yearForWeekOfYear, c.yearForWeekOfYear) << text(c.date);
        // year stays the calendar year even where yearForWeekOfYear has moved on, as for 31
        // December 2015.
        EXPECT_EQ(w.year, c.date.date().year()) << text(c.date);
        // The week breakdown leaves day unset.
        EXPECT_FALSE(w.day.has_value());
    }
}

TEST_F(DateCategoriesTest, DayAndTimeEqualityUseTheDeviceTimeZone) {
    // Same GMT day, different local days; and the reverse.
    EXPECT_FALSE(NSDateCompare::isEqualToDay(at(2016, 2, 29, 23, 59), at(2016, 3, 1, 0, 1)));
    EXPECT_TRUE(NSDateCompare::isEqualToDay(at(2016, 3, 1, 0, 1), at(2016, 3, 1, 7, 59)));
    // isEqualToTime ignores the date and compares hour, minute and second only.
    EXPECT_TRUE(NSDateCompare::isEqualToTime(at(2016, 3, 1, 7, 59, 3), at(2015, 1, 9, 7, 59, 3)));
    EXPECT_FALSE(NSDateCompare::isEqualToTime(at(2016, 3, 1, 7, 59, 3), at(2016, 3, 1, 7, 59, 4)));
    const QDateTime a = at(2016, 3, 1, 8);
    // For equal instants less-or-equal holds and strict less does not.
    EXPECT_TRUE(NSDateCompare::isLessOrEqualToDate(a, a));
    EXPECT_FALSE(NSDateCompare::isLessDate(a, a));
    EXPECT_TRUE(NSDateCompare::isGreaterDate(a.addSecs(1), a));
    // 23:30 UTC is 07:30 at GMT+8, so the hour read in the device zone is 7.
    EXPECT_EQ(NSDateTime::hour(QDateTime(QDate(2016, 2, 29), QTime(23, 30), Qt::UTC)), 7);
}

struct TextCase {
    const char* name;
    QDateTime date;
    const char* expected;  // nullptr: no text
};

// Runs one formatter over a table. A null expected text means the formatter must return a null
// QString, which is stricter than an empty one.
void expectTexts(const TextCase* begin, const TextCase* end, QString (*f)(const QDateTime&)) {
    for (auto c = begin; c != end; ++c) {
        const QString got = f(c->date);
        if (c->expected == nullptr) {
            EXPECT_TRUE(got.isNull()) << c->name << ": " << got.toStdString();
        } else {
            EXPECT_EQ(got, QString::fromUtf8(c->expected)) << c->name;
        }
    }
}

TEST_F(DateCategoriesTest, IncomeDateTexts) {
    // now is 00:30, just after local midnight, so the previous evening already counts as yesterday
    // although GMT is still on 29 February.
    setNow(at(2016, 3, 1, 0, 30));
    // Up to 600 seconds ahead gives 刚刚 and 660 gives no text. A past time today gets the today
    // form with seconds dropped (00:29:59 shows 00:29), the day before gets the yesterday form,
    // and anything older, even in the same year, gets the full slash date.
    const TextCase cases[] = {
        {"11 minutes ahead", now().addSecs(660), nullptr},
        {"10 minutes ahead", now().addSecs(600), "刚刚"},
        {"9 minutes ahead", now().addSecs(540), "刚刚"},
        {"a second old", now().addSecs(-1), "今天 00:29"},
        {"just after midnight", at(2016, 3, 1), "今天 00:00"},
        {"the leap day", at(2016, 2, 29, 23, 50), "昨天 23:50"},
        {"two days ago", at(2016, 2, 28, 10, 0), "2016/02/28 10:00"},
        {"last year", at(2015, 12, 31, 23, 59), "2015/12/31 23:59"},
    };
    expectTexts(std::begin(cases), std::end(cases), &NSDateDefaultFormat::appIncomeDateFormat);
}

TEST_F(DateCategoriesTest, DefaultDateTexts) {
    setNow(at(2016, 3, 1, 12, 0));
    // The limit ahead is 600 seconds inclusive. Under a minute old is 刚刚; after that, whole
    // minutes are rounded down (3599 seconds is 59 minutes). Next come today with the time, then
    // words for yesterday and the day before with no time, then month-day within this year and the
    // full date for earlier years.
    const TextCase cases[] = {
        {"far ahead", now().addSecs(601), nullptr},
        {"ten minutes ahead", now().addSecs(600), "刚刚"},
        {"30 seconds", now().addSecs(-30), "刚刚"},
        {"one minute", now().addSecs(-60), "1分钟前"},
        {"59 minutes", now().addSecs(-3599), "59分钟前"},
        {"this morning", at(2016, 3, 1, 8, 5), "今天 08:05"},
        {"yesterday late", at(2016, 2, 29, 23, 0), "昨天"},
        {"the day before", at(2016, 2, 28, 1, 0), "前天"},
        {"this year", at(2016, 1, 5, 1, 0), "01-05"},
        {"last year", at(2015, 12, 31, 23, 59), "2015-12-31"},
    };
    expectTexts(std::begin(cases), std::end(cases), &NSDateDefaultFormat::appDefaultFormat);
}

TEST_F(DateCategoriesTest, SpecialDateTexts) {
    setNow(at(2016, 3, 1, 12, 0));
    // Only now or later gets text, and a second in the past returns null. The same day shows the
    // time, the same year shows month-day and another year shows the full date.
    const TextCase cases[] = {
        {"a second ago", now().addSecs(-1), nullptr},
        {"now", now(), "12:00"},
        {"tonight", at(2016, 3, 1, 23, 5), "23:05"},
        {"later this year", at(2016, 12, 31), "12-31"},
        {"next year", at(2017, 1, 1), "2017-01-01"},
    };
    expectTexts(std::begin(cases), std::end(cases), &NSDateDefaultFormat::appSpecialFormat);
}

TEST_F(DateCategoriesTest, FieldTexts) {
    const QDateTime monday = at(2016, 2, 29, 13, 5);
    const QDateTime sunday = at(2016, 3, 6, 11, 59);
    // 29 February 2016 is a Monday and 6 March a Sunday. The morning or afternoon word follows
    // noon, but the hour stays in 24-hour form, as 13:05 shows.
    EXPECT_EQ(NSDateDefaultFormat::scheduleListDateFormat(monday),
              QStringLiteral("周一 下午 13:05"));
    EXPECT_EQ(NSDateDefaultFormat::scheduleListDateFormat(sunday),
              QStringLiteral("周日 上午 11:59"));
    EXPECT_EQ(NSDateDefaultFormat::scheduleDetailDateFormat(monday),
              QStringLiteral("2016-02-29 周一 13:05"));
    EXPECT_EQ(NSDateDefaultFormat::weekWithSpecialFormat(at(2016, 3, 5)), QStringLiteral("周六"));
    EXPECT_EQ(NSDateDefaultFormat::dayWithSpecialFormat(sunday), QStringLiteral("06"));
    EXPECT_EQ(NSDateDefaultFormat::monthWithSpecialFormat(sunday), QStringLiteral("03 月"));
    // Day and month texts are two digits, with single digits zero-padded.
    EXPECT_EQ(NSDateDefaultFormat::dayWithSpecialFormat(at(2016, 12, 10)), QStringLiteral("10"));
    EXPECT_EQ(NSDateDefaultFormat::monthWithSpecialFormat(at(2016, 12, 10)),
              QStringLiteral("12 月"));
}

TEST_F(DateCategoriesTest, DatesFromFields) {
    EXPECT_EQ(NSDateDateTime::dateWithYear(2016, 2, 29), at(2016, 2, 29));
    // Day 0 of March rolls back to the last day of February.
    EXPECT_EQ(NSDateDateTime::dateWithYear(2016, 3, 0, 23, 59, 59), at(2016, 2, 29, 23, 59, 59));
    const DateComponents c = NSDateDateTime::dateComponentsWith(2016, 2, 29);
    EXPECT_EQ(c.day, 29);
    // Building from a date leaves the time fields unset, and the date-time breakdown likewise
    // leaves weekday unset.
    EXPECT_FALSE(c.hour.has_value());
    const DateComponents t = NSDateComponents::dateComponentsDateTime(at(2016, 2, 29, 7, 8, 9));
    EXPECT_EQ(t.hour, 7);
    EXPECT_EQ(t.second, 9);
    EXPECT_FALSE(t.weekday.has_value());
}

}  // namespace
