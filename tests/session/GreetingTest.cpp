#include "SessionFixture.h"

using standin::Reply;

namespace {

// The greeting clock set to `time` of a fixed local day plus `days`.
QString setToday(int days, QTime time) {
    const QDateTime now(QDate(2016, 2, 28).addDays(days), time);
    DateClock::setNowProvider([now] { return now; });
    return now.date().toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

// Once a day per member: the second greeting the same day only shows
// "已打招呼"; after midnight the member may be greeted again. A greeting
// counts from before it is sent, so a failed send still blocks the next.
TEST_F(SessionTest, RingOncePerDay) {
    manager().setUserOwner(member("1001", "s1", "pw", 1));
    const QString today = setToday(0, QTime(23, 50));
    service().answer("POST", "/api/messages/ring", Reply::dropped());

    manager().ring(nullptr, QStringLiteral("20002"));
    EXPECT_TRUE(AppDataHelper::share().isRing(QStringLiteral("20002")));  // before any answer
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    const auto request = service().lastRequest();
    EXPECT_EQ(request.param("uid"), QStringLiteral("20002"));
    EXPECT_EQ(request.param("src"), QStringLiteral("home"));
    EXPECT_TRUE(testing_support::letAnswersArrive(150));
    EXPECT_TRUE(Show::shown().isEmpty());  // the failed send shows nothing

    manager().ring(nullptr, QStringLiteral("20002"));
    EXPECT_TRUE(testing_support::letAnswersArrive(150));
    EXPECT_EQ(service().requestCount(), 1);
    EXPECT_EQ(toastTexts(), QStringList{"已打招呼"});
    EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")),
              QStringList{QStringLiteral("1001_20002_") + today});

    // The next day the same member may be greeted again.
    Show::clearShown();
    service().answer("POST", "/api/messages/ring",
                     Reply::json(R"({"error":-1,"error_reason":"今天打招呼次数已用完"})"));
    setToday(1, QTime(0, 5));
    manager().ring(nullptr, QStringLiteral("20002"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 2; }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !Show::shown().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{"今天打招呼次数已用完"});
}

// Batch greetings: fewer than two parts do nothing at all; parts longer than
// four characters are recorded, every part is sent unchanged, and members
// greeted earlier today are sent again.
TEST_F(SessionTest, BatchRing) {
    struct Case {
        const char* name;
        const char* uids;
        bool sent;
        QStringList recorded;
    } cases[] = {
        {"one uid", "20002", false, {}},
        {"empty text", "", false, {}},
        {"two short uids", "1234,abc", true, {}},
        {"long, blank and repeated", "20002,  , 30003,20002", true, {"20002", " 30003"}},
    };
    manager().setUserOwner(member("1001", "s1", "pw", 1));
    const QString today = setToday(0, QTime(10, 0));
    service().answer("POST", "/api/messages/batch_ring", Reply::json(R"({"error":0})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppDataHelper::share().dictRingData.clear();
        service().clearRequests();
        manager().batchring(nullptr, QString::fromUtf8(c.uids));
        EXPECT_TRUE(testing_support::letAnswersArrive(200));
        ASSERT_EQ(service().requestCount(), c.sent ? 1 : 0);
        if (c.sent) {
            const auto request = service().lastRequest();
            EXPECT_EQ(request.path, QStringLiteral("/api/messages/batch_ring"));
            EXPECT_EQ(request.param("uids"), QString::fromUtf8(c.uids));
            EXPECT_EQ(request.param("src"), QStringLiteral("1"));
            EXPECT_TRUE(request.hasParam("idfa"));
            EXPECT_TRUE(request.signatureOk);
        }
        QStringList expectedKeys;
        for (const QString& uid : c.recorded) {
            expectedKeys.append(QStringLiteral("1001_") + uid + QStringLiteral("_") + today);
        }
        QStringList keys(AppDataHelper::share().dictRingData.begin(),
                         AppDataHelper::share().dictRingData.end());
        keys.sort();
        expectedKeys.sort();
        EXPECT_EQ(keys, expectedKeys);
    }
    // Greeting 20002 the same day by batch sent it again and wrote no second
    // row.
    EXPECT_EQ(
        SLStoreUtil::getRings(QStringLiteral("1001")).count(QStringLiteral("1001_20002_") + today),
        1);
}
