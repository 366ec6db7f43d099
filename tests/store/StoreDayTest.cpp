/*
 * Tests how the store dates greetings in t_Ring and picks out today's, with the clock and zone
 * pinned through DateClock. ringAt writes rows straight into t_Ring, with a messages key built the
 * way the store builds its day key, so a test can compare getRings with keys made from the same
 * dates. The tests check four things. Today starts at local midnight in the set zone. getRings
 * returns only the current member's rows from that midnight on. Each read drops a bounded number
 * of earlier rows, oldest first, through the t_Ring_date index. dayKey, getRing and isRing use the
 * current member and the local date.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "StoreFixture.h"

namespace {

// Builds messages as self_target_YYYYMMDD from the first ten characters of localTime with the
// dashes taken out. For example, "1001", "2003", "2026-03-10 00:00:00" gives "1001_2003_20260310".
// target is bound before self to match the column order.
void ringAt(const QString& self, const QString& target, const QString& localTime) {
    ASSERT_TRUE(SLStoreUtil::executeUpdate(
        QStringLiteral(
            "insert into t_Ring (uid_target, uid_self, messages, date) values (?, ?, ?, ?)"),
        target, self, self + "_" + target + "_" + localTime.left(10).remove('-'), localTime));
}

}  // namespace

TEST_F(StoreTest, TodaysGreetingsStartAtLocalMidnight) {
    // 01:00 on 10 March in Shanghai is still 9 March in UTC.
    DateClock::setTimeZone(QTimeZone("Asia/Shanghai"));
    // 17:00 UTC is 01:00 on 10 March in Shanghai, so today's rows are those dated from "2026-03-10
    // 00:00:00" on.
    DateClock::setNowProvider([] { return QDateTime(QDate(2026, 3, 9), QTime(17, 0), Qt::UTC); });

    // One t_Ring row to insert; today marks the rows getRings must return.
    struct Row {
        const char* self;
        const char* target;
        const char* date;
        bool today;
    } rows[] = {
        {"1001", "2001", "2026-03-09 23:59:00", false},
        {"1001", "2002", "2026-03-09 23:59:59", false},
        {"1001", "2003", "2026-03-10 00:00:00", true},
        {"1001", "2004", "2026-03-10 00:01:00", true},
        {"1001", "2005", "2026-03-11 08:00:00", true},   // a later date still counts
        {"3003", "2006", "2026-03-10 00:01:00", false},  // another member's greeting
    };
    // Keys are added in insertion order, which here is also date order, so the comparison also
    // fixes the order getRings returns.
    QStringList expected;
    for (const Row& row : rows) {
        ringAt(row.self, row.target, row.date);
        if (row.today) {
            expected << QStringLiteral("%1_%2_%3")
                            .arg(row.self, row.target,
                                 QString::fromLatin1(row.date).left(10).remove('-'));
        }
    }
    // Today has no upper bound, so the 11 March row counts. The 3003 row is left out because
    // uid_self is not the current member.
    EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")), expected);
}

TEST_F(StoreTest, ReadingTodaysGreetingsDropsEveryEarlierDayAndUsesTheIndex) {
    DateClock::setTimeZone(QTimeZone("Asia/Shanghai"));
    // 04:00 UTC is 12:00 on 10 March in Shanghai, so anything before "2026-03-10 00:00:00" is an
    // earlier day.
    DateClock::setNowProvider([] { return QDateTime(QDate(2026, 3, 10), QTime(4, 0), Qt::UTC); });
    ringAt("1001", "2001", "2026-03-01 10:00:00");
    ringAt("3003", "2002", "2026-03-09 23:59:59");  // another member's, yesterday
    ringAt("1001", "2003", "2026-03-10 00:00:00");
    ringAt("3003", "2004", "2026-03-10 09:00:00");

    EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")),
              QStringList{QStringLiteral("1001_2003_20260310")});
    // After the read, the earlier rows of both members are gone (1001's from 1 March, 3003's from
    // yesterday). 3003's row from today stays.
    SLResultSet left = SLStoreUtil::executeQuery2(
        QStringLiteral("SELECT uid_target FROM t_Ring ORDER BY uid_target"));
    QStringList targets;
    while (left.next()) {
        targets << left.stringForColumn(0);
    }
    EXPECT_EQ(targets, (QStringList{QStringLiteral("2003"), QStringLiteral("2004")}));

    // Dropping the old rows goes through the date index, not over the table.
    SLResultSet plan = SLStoreUtil::executeQuery2(QStringLiteral(
        "EXPLAIN QUERY PLAN DELETE FROM t_Ring WHERE id IN (SELECT id FROM t_Ring WHERE date < "
        "'2026-03-10 00:00:00' ORDER BY date LIMIT 500)"));
    // Column 3 of EXPLAIN QUERY PLAN is the detail text of each step. Having no TEMP B-TREE means
    // the ORDER BY date is served by the index without a sort.
    QString steps;
    while (plan.next()) {
        steps += plan.stringForColumn(3) + QLatin1Char('\n');
    }
    EXPECT_TRUE(steps.contains(QStringLiteral("t_Ring_date"))) << steps.toStdString();
    EXPECT_FALSE(steps.contains(QStringLiteral("TEMP B-TREE"))) << steps.toStdString();
}

// However many greetings of earlier days a store holds, a sign-in drops only
// a bounded number of them, the oldest first; today's stay.
TEST_F(StoreTest, EachReadDropsABoundedNumberOfEarlierGreetingsTheOldestFirst) {
    DateClock::setTimeZone(QTimeZone("Asia/Shanghai"));
    DateClock::setNowProvider([] { return QDateTime(QDate(2026, 3, 10), QTime(4, 0), Qt::UTC); });
    // The CTE writes bound + 3 earlier rows for 1001. Row i has target 2000 + i and is dated i
    // minutes before 23:59 on 9 March, so ids ascend while dates descend and 2000 is the newest.
    const int bound = SLStoreUtil::kStaleGreetingsDroppedPerRead;
    // Written newest first: the row order is not the date order.
    ASSERT_TRUE(SLStoreUtil::executeUpdate(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + "
                       "1 < ?) INSERT INTO t_Ring (uid_target, uid_self, messages, date) SELECT "
                       "2000 + i, '1001', 'k' || i, datetime('2026-03-09 23:59:00', '-' || i || "
                       "' minutes') FROM n"),
        QVariantList{bound + 3}));
    // One row of today, which must survive every read.
    ringAt("1001", "9001", "2026-03-10 00:00:00");
    // Targets still dated before today, in id order. '2026-03-09 …' sorts below '2026-03-10' as
    // text.
    const auto earlier = [] {
        SLResultSet left = SLStoreUtil::executeQuery2(
            QStringLiteral("SELECT uid_target FROM t_Ring WHERE date < '2026-03-10' ORDER BY id"));
        QStringList targets;
        while (left.next()) {
            targets << left.stringForColumn(0);
        }
        return targets;
    };

    const QStringList today{QStringLiteral("1001_9001_20260310")};
    EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")), today);
    // The first read drops exactly bound rows, the oldest: targets 2000 + 3 up to 2000 + bound +
    // 2. That leaves the three newest.
    EXPECT_EQ(earlier(), (QStringList{"2000", "2001", "2002"}));
    EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")), today);
    // The second read drops the remaining three.
    EXPECT_TRUE(earlier().isEmpty());
}

// 16:30 UTC plus eight hours is 00:30 on the next local day, so the stored date must be the
// following day at 00:30:00. For 2016-02-28 that is 2016-02-29, a leap day.
TEST_F(StoreTest, AGreetingIsDatedByTheAppsClockInTheDevicesZone) {
    DateClock::setTimeZone(QTimeZone("Asia/Shanghai"));
    // Both days lie far from the real date, so a row dated by the real clock could not match.
    for (const QDate day : {QDate(2016, 2, 28), QDate(2040, 7, 1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        DateClock::setNowProvider([day] { return QDateTime(day, QTime(16, 30), Qt::UTC); });
        RingUserData ring;
        ring.uid_self = QStringLiteral("1001");
        ring.uid_target = QStringLiteral("2002");
        SLStoreUtil::getRing(ring);
        // getRing fills ring.messages with the key it stored, which finds the row it wrote.
        SLResultSet stored = SLStoreUtil::executeQuery22(
            QStringLiteral("SELECT date FROM t_Ring WHERE messages = ?"), ring.messages);
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(stored.stringForColumn(0),
                  day.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:30:00"));
        EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")), QStringList{ring.messages});
    }
}

// 16:30 UTC on 9 March is 00:30 on 10 March in Shanghai, hence the date part 20260310.
TEST_F(StoreTest, DayKeysUseTheCurrentMemberAndToday) {
    DateClock::setTimeZone(QTimeZone("Asia/Shanghai"));
    DateClock::setNowProvider([] { return QDateTime(QDate(2026, 3, 9), QTime(16, 30), Qt::UTC); });
    EXPECT_EQ(SLStoreUtil::dayKey("1001", "2002"), QStringLiteral("1001_2002_20260310"));
    // An absent self uid is written into the key as the text "(null)".
    EXPECT_EQ(SLStoreUtil::dayKey(QString(), "2002"), QStringLiteral("(null)_2002_20260310"));

    RingUserData ring;
    ring.uid_self = QStringLiteral("1001");
    ring.uid_target = QStringLiteral("2002");
    SLStoreUtil::getRing(ring);
    EXPECT_EQ(ring.messages, QStringLiteral("1001_2002_20260310"));
    // isRing matches only a greeting to the target by the current member (currentUid_, here 1001),
    // dated today.
    EXPECT_TRUE(SLStoreUtil::isRing(QStringLiteral("2002")));
    EXPECT_FALSE(SLStoreUtil::isRing(QStringLiteral("2003")));
    // The fixture's uid source reads currentUid_ on every call, so assigning it switches the
    // member at once.
    currentUid_ = QStringLiteral("3003");
    EXPECT_FALSE(SLStoreUtil::isRing(QStringLiteral("2002")));
    currentUid_ = QStringLiteral("1001");
    // A day later it is 00:30 on 11 March locally, so the 10 March greeting no longer counts.
    DateClock::setNowProvider([] { return QDateTime(QDate(2026, 3, 10), QTime(16, 30), Qt::UTC); });
    EXPECT_FALSE(SLStoreUtil::isRing(QStringLiteral("2002")));
}
