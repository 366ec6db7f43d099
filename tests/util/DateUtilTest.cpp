/*
 * Checks DateUtil's texts against the GMT+8 fixture clock, the main queue's clock and the system
 * zone. The short date is the local calendar day as yyyyMMdd. The other texts render server
 * timestamps given as qint32 epoch seconds. The last test shows the zone is read again on every
 * call.
 */
#include <gtest/gtest.h>

#include "DateTestClock.h"
#include "Platform/Core/MainQueue.h"
#include "Util/DateUtil.h"

namespace {

using DateUtilTest = DateAtGmt8;

TEST_F(DateUtilTest, ShortDateChangesAtLocalMidnightNotAtGmtMidnight) {
    struct Case {
        QDateTime now;
        const char* expected;
    };
    const Case cases[] = {
        // 23:59:59 local is 15:59:59 GMT of the same day.
        {at(2016, 2, 29, 23, 59, 59), "20160229"},
        {at(2016, 3, 1, 0, 0, 0), "20160301"},
        // 07:59 local on 1 March is still 29 February at GMT.
        {at(2016, 3, 1, 7, 59, 0), "20160301"},
        {at(2015, 12, 31, 23, 59, 59), "20151231"},
        {at(2016, 1, 1, 0, 0, 1), "20160101"},
    };
    // Each case sets the fixture clock first, since getShortDate takes no argument and reads now
    // from DateClock.
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(DateUtil::getShortDate(), QString::fromLatin1(c.expected))
            << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateUtilTest, ShortDateFollowsTheMainQueueClockByDefault) {
    // A null provider makes DateClock fall back to the main queue's time.
    DateClock::setNowProvider(nullptr);
    auto& queue = platform::MainQueue::instance();
    // 15:59 UTC on 28 February is 23:59 at GMT+8, so the local date is still the 28th until the
    // next minute.
    queue.useVirtualTime(QDateTime(QDate(2016, 2, 28), QTime(15, 59, 0), Qt::UTC));
    EXPECT_EQ(DateUtil::getShortDate(), QStringLiteral("20160228"));
    queue.advance(60);  // 00:00 at GMT+8
    EXPECT_EQ(DateUtil::getShortDate(), QStringLiteral("20160229"));
}

}  // namespace

namespace {

using DateUtilTextTest = DateAtGmt8;

struct FixCase {
    const char* name;
    QDateTime now;
    QDateTime item;  // the server's timestamp
    const char* expected;
};

TEST_F(DateUtilTextTest, FixDateTimeTexts) {
    // The table pins each text exactly as produced, including which form is chosen (minutes ago,
    // today with the time, or a full date) and how each field is padded. A change to any branch or
    // to the padding shows up as a named failure.
    const FixCase cases[] = {
        {"a timestamp equal to now", at(2015, 3, 9, 10, 40), at(2015, 3, 9, 10, 40), "2分钟之前"},
        {"1h30 old, minute 05: minutes up to two hours", at(2015, 3, 9, 10, 35),
         at(2015, 3, 9, 9, 5, 5), "92分钟之前"},
        {"1h30 old, minute 35: today after one hour", at(2015, 3, 9, 11, 5),
         at(2015, 3, 9, 9, 35, 5), "今天 9:35"},
        {"2h30 old, minute 05: today with the minute padded", at(2015, 3, 9, 11, 35),
         at(2015, 3, 9, 9, 5, 5), "今天 9:05"},
        {"two days ago: only the minute padded", at(2015, 3, 9, 10, 0), at(2015, 3, 7, 9, 5, 8),
         "2015-3-7 9:05:3"},
        {"two days ago, minute 35", at(2015, 3, 9, 10, 0), at(2015, 3, 7, 9, 35, 8),
         "2015-3-7 9:35:3"},
        {"17 hours old on the same day is today", at(2015, 3, 9, 23, 0), at(2015, 3, 9, 6, 0, 5),
         "今天 6:00"},
        {"15 hours old on the day before is a date", at(2015, 3, 9, 7, 0), at(2015, 3, 8, 16, 0, 5),
         "2015-3-8 16:00:0"},
        {"40 minutes old across midnight", at(2015, 3, 9, 0, 30), at(2015, 3, 8, 23, 50, 5),
         "2015-3-8 23:50:0"},
        {"across the end of February 2016", at(2016, 3, 1, 0, 20), at(2016, 2, 29, 23, 50, 5),
         "2016-2-29 23:50:0"},
        {"early on 1 March 2016", at(2016, 3, 1, 9, 0), at(2016, 3, 1, 8, 30, 5), "32分钟之前"},
        {"ahead of the clock on the same day", at(2015, 3, 9, 10, 0), at(2015, 3, 9, 10, 10, 5),
         "2分钟之前"},
        {"tomorrow, minute 05: no padding", at(2015, 3, 9, 10, 0), at(2015, 3, 10, 9, 5, 5),
         "2015-3-10 9:5:0"},
        {"next year, minute 35", at(2015, 12, 31, 23, 0), at(2016, 1, 1, 0, 35, 5),
         "2016-1-1 0:35:0"},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        // The timestamp goes in as whole seconds since the epoch, narrowed to qint32.
        EXPECT_EQ(DateUtil::getFixDateTime(static_cast<qint32>(c.item.toSecsSinceEpoch())),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST_F(DateUtilTextTest, FullTextsAreInTheDeviceTimeZone) {
    const qint32 t = static_cast<qint32>(at(2016, 2, 29, 9, 5, 3).toSecsSinceEpoch());
    // getDateTime leaves month, day, hour, minute and second unpadded, while the other two pad
    // every field to two digits.
    EXPECT_EQ(DateUtil::getDateTime(t), QStringLiteral("2016-2-29 9:5:3"));
    EXPECT_EQ(DateUtil::stringFromAPIDate(t), QStringLiteral("2016-02-29 09:05:03"));
    EXPECT_EQ(DateUtil::getDateTimeFromTimesp(t), QStringLiteral("2016-02-29 09:05:03"));
    // 23:30 GMT on 29 February is 07:30 on 1 March here.
    const qint32 lateGmt = static_cast<qint32>(
        QDateTime(QDate(2016, 2, 29), QTime(23, 30), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(DateUtil::getDateTimeFromTimesp(lateGmt), QStringLiteral("2016-03-01 07:30:00"));
}

}  // namespace

namespace {

// The device's zone changes while the app runs (the member travels): the
// next date text follows it without a restart.
TEST(DateClockZone, FollowsTheSystemZoneAtEveryCall) {
    // TZ is saved so the process environment can be put back, whether or not it was set before.
    const QByteArray saved = qgetenv("TZ");
    // This test has no fixture, so reset clears any zone or provider left by others and DateClock
    // falls back to the system zone.
    DateClock::reset();
    DateClock::setNowProvider([] { return QDateTime(QDate(2016, 3, 1), QTime(20, 0), Qt::UTC); });
    qputenv("TZ", "Asia/Shanghai");
    // 20:00 UTC on 1 March is 04:00 on 2 March in Shanghai (UTC+8) but 15:00 on 1 March in New
    // York (UTC-5 before daylight saving starts), so the same instant gives two dates.
    EXPECT_EQ(DateUtil::getShortDate(), QStringLiteral("20160302"));
    qputenv("TZ", "America/New_York");
    EXPECT_EQ(DateUtil::getShortDate(), QStringLiteral("20160301"));
    // A TZ that was unset before is unset again rather than set to empty.
    if (saved.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", saved);
    }
    // Reset again so later tests start from the default clock.
    DateClock::reset();
}

}  // namespace
