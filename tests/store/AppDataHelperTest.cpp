/*
 * Tests AppDataHelper's greeting records and show-once flags, both keyed by the member the session
 * has signed in. DateClock is pinned to Shanghai time and to the fixture's now_, so tests can move
 * the day by changing now_. signIn sets the session owner and then loads that member's greetings
 * into dictRingData, and set-up and tear-down clear that shared state around each test.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "Store/AppDataHelper.h"
#include "Session/UsersManager.h"
#include "StoreFixture.h"

namespace {

// Signs a member in the way the session does: the signed-in record holds the
// uid that day keys and flag keys use.
void signIn(const QString& uid) {
    ModeUser user;
    user.uid = uid;
    UsersManager::share().setUserOwner(user);
    // Loading the greetings at sign-in is what restores today's records after a restart.
    AppDataHelper::share().getRings(uid);
}

RingUserData greeting(const QString& self, const QString& target) {
    RingUserData ring;
    ring.uid_self = self;
    ring.uid_target = target;
    ring.src = QStringLiteral("home");
    return ring;
}

int ringRows() {
    // Gives -1 when the count query returns no row.
    SLResultSet set = SLStoreUtil::executeQuery2(QStringLiteral("SELECT count(*) FROM t_Ring"));
    return set.next() ? set.intForColumn(0) : -1;
}

}  // namespace

class AppDataHelperTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The signed-in member comes from the session, as in the app.
        SLStoreUtil::setCurrentUidSource(nullptr);
        UsersManager::share().resetState();
        AppDataHelper::share().dictRingData.clear();
        DateClock::setTimeZone(QTimeZone("Asia/Shanghai"));
        // The provider captures this, so a later change to now_ is seen by the next call that
        // reads the date.
        DateClock::setNowProvider([this] { return now_; });
    }
    void TearDown() override {
        UsersManager::share().resetState();
        AppDataHelper::share().dictRingData.clear();
        StoreTest::TearDown();
    }

    // UTC+8 turns 02:00 UTC into 10:00 local. Adding 8 hours stays on the same local day, while
    // adding a day moves to the next day.
    QDateTime now_ = QDateTime(QDate(2026, 3, 10), QTime(2, 0), Qt::UTC);  // 10:00 local
};

TEST_F(AppDataHelperTest, GreetingsBelongToTheSignedInMember) {
    auto& helper = AppDataHelper::share();
    signIn("1001");
    RingUserData ring = greeting("1001", "2002");
    helper.createRing(nullptr, ring);
    // The record's key joins the self uid, the target uid and the local day, each separated by an
    // underscore.
    EXPECT_EQ(ring.messages, QStringLiteral("1001_2002_20260310"));
    EXPECT_TRUE(helper.isRing("2002"));
    EXPECT_FALSE(helper.isRing("2003"));

    signIn("3003");
    // Another member does not see this greeting.
    EXPECT_FALSE(helper.isRing("2002"));
    signIn("1001");
    // Signing back in restores it.
    EXPECT_TRUE(helper.isRing("2002"));
}

TEST_F(AppDataHelperTest, OneRowPerPairAndDay) {
    auto& helper = AppDataHelper::share();
    signIn("1001");
    RingUserData first = greeting("1001", "2002");
    RingUserData second = greeting("1001", "2002");
    helper.createRing(nullptr, first);
    // The batch call for the same pair on the same day adds no second row.
    helper.createRings(nullptr, second);
    EXPECT_EQ(ringRows(), 1);

    // The next day the same pair may greet again.
    now_ = now_.addDays(1);
    // A greeting from the day before does not count.
    EXPECT_FALSE(helper.isRing("2002"));
    RingUserData tomorrow = greeting("1001", "2002");
    helper.createRing(nullptr, tomorrow);
    EXPECT_EQ(ringRows(), 2);
    EXPECT_TRUE(helper.isRing("2002"));
}

TEST_F(AppDataHelperTest, RestartOnTheSameDayRestoresTodaysGreetings) {
    auto& helper = AppDataHelper::share();
    signIn("1001");
    for (const char* target : {"2002", "2003"}) {
        RingUserData ring = greeting("1001", QString::fromLatin1(target));
        helper.createRing(nullptr, ring);
    }

    // A new process: nothing in memory, the store opened again.
    SLStoreUtil::close();
    helper.dictRingData.clear();
    UsersManager::share().resetState();
    now_ = now_.addSecs(8 * 3600);  // 18:00 local, the same day
    signIn("1001");
    EXPECT_TRUE(helper.isRing("2002"));
    EXPECT_TRUE(helper.isRing("2003"));
    EXPECT_EQ(helper.dictRingData.size(), 2);
}

TEST_F(AppDataHelperTest, ShowOnceFlagsPerMember) {
    signIn("1001");
    // isMessagesStatus reports false the first time and sets the flag, so the second call reports
    // true. getMessagesStatus only reads the flag.
    EXPECT_FALSE(AppDataHelper::isMessagesStatus("_update_nickname_avatar"));
    EXPECT_TRUE(AppDataHelper::isMessagesStatus("_update_nickname_avatar"));
    EXPECT_TRUE(AppDataHelper::getMessagesStatus("_update_nickname_avatar"));

    signIn("3003");
    // The flag belongs to 1001, so 3003 starts unset.
    EXPECT_FALSE(AppDataHelper::getMessagesStatus("_update_nickname_avatar"));
    EXPECT_FALSE(AppDataHelper::isMessagesStatus("_update_nickname_avatar"));
    EXPECT_TRUE(AppDataHelper::isMessagesStatus("_update_nickname_avatar"));

    UserMessagesStatus notice;
    notice.status = QStringLiteral("77");
    // The created status is stored for the current member only, which is why 1001 does not see
    // "77".
    AppDataHelper::createMessagesStatus(notice);
    EXPECT_TRUE(AppDataHelper::getMessagesStatus("77"));
    signIn("1001");
    EXPECT_FALSE(AppDataHelper::getMessagesStatus("77"));
}
