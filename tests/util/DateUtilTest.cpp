#include <gtest/gtest.h>

#include "DateTestClock.h"
#include "Platform/MainQueue.h"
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
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(DateUtil::getShortDate(), QString::fromLatin1(c.expected))
            << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateUtilTest, ShortDateFollowsTheMainQueueClockByDefault) {
    DateClock::setNowProvider(nullptr);
    auto& queue = platform::MainQueue::instance();
    queue.useVirtualTime(QDateTime(QDate(2016, 2, 28), QTime(15, 59, 0), Qt::UTC));
    EXPECT_EQ(DateUtil::getShortDate(), QStringLiteral("20160228"));
    queue.advance(60);  // 00:00 at GMT+8
    EXPECT_EQ(DateUtil::getShortDate(), QStringLiteral("20160229"));
}

}  // namespace
