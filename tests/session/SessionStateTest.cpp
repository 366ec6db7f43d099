/*
 * Exercises UsersManager's session state with no network: getter fallbacks between the owner and
 * saved logins, the owner held as a copy, setters with no owner, the parsing of requirement texts
 * into minimum and maximum, the browsing and question queues, the default avatar, the gift
 * receiver, and the launch read of the saved login through a credential store that answers later.
 * Each test starts from the fixture's reset manager and fresh store, and the fallback test also
 * recreates the store file for each case.
 */
#include <QFile>

#include "SessionFixture.h"

namespace {

// The values the getters should report for one case; a null uid here also requires getUid to
// return null rather than empty.
struct Expected {
    QString uid;
    QString sid;
    QString password;
    int sex;
};

}  // namespace

// Each read takes the owner's value when it has one and otherwise the newest
// saved login's.
TEST_F(SessionTest, FallBackToNewestSavedLogin) {
    // None sets no owner, NoUid clears the owner's uid, and BlankPassword gives the owner a
    // password of two spaces.
    enum class Owner { None, Full, NoUid, BlankPassword };
    struct Case {
        const char* name;
        Owner owner;
        bool savedLogin;
        Expected expected;
    } cases[] = {
        {"no owner, empty store", Owner::None, false, {QString(), QString(), QString(), 0}},
        {"no owner, saved login", Owner::None, true, {"2002", "sid-saved", "pw-saved", 1}},
        {"owner, empty store", Owner::Full, false, {"1001", "sid-own", "pw-own", 0}},
        {"owner, saved login", Owner::Full, true, {"1001", "sid-own", "pw-own", 0}},
        {"owner without uid, empty store",
         Owner::NoUid,
         false,
         {QString(), "sid-own", "pw-own", 0}},
        {"owner without uid, saved login", Owner::NoUid, true, {"2002", "sid-own", "pw-own", 0}},
        {"blank password, empty store",
         Owner::BlankPassword,
         false,
         {"1001", "sid-own", QString(), 0}},
        {"blank password, saved login",
         Owner::BlankPassword,
         true,
         {"1001", "sid-own", "pw-saved", 0}},
    };
    // For example, an owner whose password is two spaces, combined with a saved login, reads uid
    // and sid from the owner but the password pw-saved from the newest login; with no saved login
    // the password reads as empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store file is deleted and reopened each round, so logins saved by an earlier case
        // cannot serve as the fallback.
        SLStoreUtil::close();
        QFile::remove(SLStoreUtil::databasePath());
        SLStoreUtil::initialize();
        manager().resetState();
        if (c.savedLogin) {
            // Two logins are saved so that the newest one, 2002, saved last, can be told apart
            // from the older one.
            SLStoreUtil::createLoginedUser(member("1999", "sid-old", "pw-old", 0));
            SLStoreUtil::createLoginedUser(member("2002", "sid-saved", "pw-saved", 1));
        }
        if (c.owner != Owner::None) {
            ModeUser owner = member("1001", "sid-own", "pw-own", 0);
            if (c.owner == Owner::NoUid)
                owner.uid = QString();
            if (c.owner == Owner::BlankPassword)
                owner.password = QStringLiteral("  ");
            manager().setUserOwner(owner);
        }
        EXPECT_EQ(manager().getUid(), c.expected.uid);
        // Nullness is checked separately because QString compares a null string and an empty one
        // as equal.
        EXPECT_EQ(manager().getUid().isNull(), c.expected.uid.isNull());
        EXPECT_EQ(manager().getSid(), c.expected.sid);
        EXPECT_EQ(manager().getPassword(), c.expected.password);
        EXPECT_EQ(manager().getSex(), c.expected.sex);
    }
}

// Changes made to the caller's ModeUser after setUserOwner, including its nested visitor list,
// must not reach the held owner.
TEST_F(SessionTest, OwnerIsAPrivateCopy) {
    ModeUser mine = member("1001", "sid-own", "pw-own", 1);
    ModeGuest guest;
    guest.uid = QStringLiteral("77");
    mine.visitors.append(guest);
    manager().setUserOwner(mine);

    mine.nickname = QStringLiteral("改了");
    mine.visitors[0].uid = QStringLiteral("88");
    mine.sid = QStringLiteral("other");

    ASSERT_NE(manager().getUserOwner(), nullptr);
    EXPECT_TRUE(manager().getUserOwner()->nickname.isNull());
    EXPECT_EQ(manager().getUserOwner()->visitors[0].uid, QStringLiteral("77"));
    EXPECT_EQ(manager().getSid(), QStringLiteral("sid-own"));

    // Changes through the held record and the setters do stay.
    manager().getUserOwner()->nickname = QStringLiteral("小雨");
    manager().setSid(QStringLiteral("sid-new"));
    EXPECT_EQ(manager().getUserNickName(), QStringLiteral("小雨"));
    EXPECT_EQ(manager().getSid(), QStringLiteral("sid-new"));
}

// With no owner the setters are dropped and the getters give defaults: an empty but non-null
// nickname, false for mobile show, avatar_auth -2 and null avatar paths.
TEST_F(SessionTest, WithoutOwnerSettersDoNothing) {
    manager().setUserNickName(QStringLiteral("x"));
    manager().setSid(QStringLiteral("x"));
    manager().setUserReage(QStringLiteral("21-25岁"));
    EXPECT_EQ(manager().getUserOwner(), nullptr);
    EXPECT_EQ(manager().getUserNickName(), QStringLiteral(""));
    EXPECT_FALSE(manager().getUserNickName().isNull());
    EXPECT_FALSE(manager().getUserAllow_mobile_show());
    const AvatarStatus status = manager().getAvatarStatus();
    EXPECT_EQ(status.avatar_auth, -2);
    EXPECT_TRUE(status.avatar.isNull());
    EXPECT_TRUE(status.big_avatar.isNull());
}

// Each case starts from an owner with old-min and old-max in all six fields, so a field the parser
// leaves alone shows as old-min or old-max.
TEST_F(SessionTest, RequirementParsers) {
    enum class Kind { Height, Age, Province };
    struct Case {
        Kind kind;
        const char* text;
        const char* minValue;  // re_min_height / re_min_age / re_province
        const char* maxValue;  // re_max_height / re_max_age / re_city
    } cases[] = {
        {Kind::Height, "160-170cm", "160", "170"},
        {Kind::Height, "185以上", "185", "old-max"},
        {Kind::Height, "150cm以下", "old-min", "150cm"},
        {Kind::Height, "150-160-170", "old-min", "old-max"},
        {Kind::Height, "不限", "old-min", "old-max"},
        {Kind::Age, "21-25岁", "21", "25"},
        {Kind::Age, "22岁", "old-min", "old-max"},
        {Kind::Age, "20-30-40岁", "old-min", "old-max"},
        {Kind::Province, "浙江", "浙江", "old-max"},
        {Kind::Province, "浙江-杭州", "浙江", "杭州"},
        {Kind::Province, "浙江-杭州-西湖", "old-min", "old-max"},
    };
    // For example, 160-170cm sets 160 and 170; a text of three dash-separated parts, or one with
    // no range, changes nothing; a height with a single bound sets only one side, and 150cm as a
    // maximum keeps its unit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModeUser owner;
        owner.re_min_height = owner.re_min_age = owner.re_province = QStringLiteral("old-min");
        owner.re_max_height = owner.re_max_age = owner.re_city = QStringLiteral("old-max");
        manager().setUserOwner(owner);
        const QString text = QString::fromUtf8(c.text);
        // held points into the manager's own owner, so each parser's writes are read straight back
        // from it.
        const ModeUser* held = manager().getUserOwner();
        switch (c.kind) {
            case Kind::Height:
                manager().setUserReheight(text);
                EXPECT_EQ(held->re_min_height, QString::fromUtf8(c.minValue));
                EXPECT_EQ(held->re_max_height, QString::fromUtf8(c.maxValue));
                break;
            case Kind::Age:
                manager().setUserReage(text);
                EXPECT_EQ(held->re_min_age, QString::fromUtf8(c.minValue));
                EXPECT_EQ(held->re_max_age, QString::fromUtf8(c.maxValue));
                break;
            case Kind::Province:
                manager().setUserReprovince(text);
                EXPECT_EQ(held->re_province, QString::fromUtf8(c.minValue));
                EXPECT_EQ(held->re_city, QString::fromUtf8(c.maxValue));
                break;
        }
    }
}

// setSearchItems appends (five then one gives six); setSearchItem replaces the list with one item;
// getSearchItem takes the front item and removes it, returning nullopt when the list is empty.
TEST_F(SessionTest, BrowsingListAndQuestions) {
    QList<ModeSearchItem> five;
    for (int i = 0; i < 5; ++i) {
        ModeSearchItem item;
        item.setUid(QString::number(100 + i));
        five.append(item);
    }
    EXPECT_FALSE(manager().getSearchItem().has_value());
    manager().setSearchItems(five);
    manager().setSearchItems(five.mid(0, 1));
    EXPECT_EQ(manager().getSearchItemCount(), 6);

    ModeSearchItem one;
    one.setUid(QStringLiteral("42"));
    manager().setSearchItem(one);
    EXPECT_EQ(manager().getSearchItemCount(), 1);
    const auto taken = manager().getSearchItem();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->uid, QStringLiteral("42"));
    EXPECT_EQ(manager().getSearchItemCount(), 0);
    EXPECT_FALSE(manager().getSearchItem().has_value());

    EXPECT_EQ(manager().getQuestionListCount(), 0);
    EXPECT_FALSE(manager().getQuestionItem().has_value());
    ModeUserRegisterQuestion q1, q2;
    q1.id = 1;
    q2.id = 2;
    // getQuestionItem returns the first question, id 1, and removes it, which leaves a count of
    // one.
    manager().setQuestionList({q1, q2});
    EXPECT_EQ(manager().getQuestionItem()->id, 1);
    EXPECT_EQ(manager().getQuestionListCount(), 1);
}

TEST_F(SessionTest, DefaultAvatarLoadedOnce) {
    const QImage first = manager().getDefaultAvatar();
    ASSERT_FALSE(first.isNull());
    // Equal cache keys show that the second call returns the same image data instead of loading it
    // again.
    EXPECT_EQ(manager().getDefaultAvatar().cacheKey(), first.cacheKey());
}

TEST_F(SessionTest, GiftReceiverIsOneValue) {
    // Each setter is read back through the other name pair's getter, so both pairs must reach one
    // stored value.
    manager().setAcceptUid(QStringLiteral("501"));
    EXPECT_EQ(manager().acceptid(), QStringLiteral("501"));
    manager().setAcceptid(QStringLiteral("502"));
    EXPECT_EQ(manager().getAcceptUid(), QStringLiteral("502"));
}

TEST_F(SessionTest, AtLaunchTheSavedLoginIsReadWithoutWaitingAndThenBacksTheGetters) {
    auto& store =
        dynamic_cast<platform::MemoryCredentialStore&>(platform::CredentialStore::shared());
    SLStoreUtil::createLoginedUser(member("2002", "sid-saved", "pw-saved", 1));
    SLStoreUtil::close();  // the next launch: nothing held in memory
    manager().resetState();
    // Later makes the credential store answer only through the run loop, so any read that needs
    // the secret at once gets nothing.
    store.setAnswering(platform::MemoryCredentialStore::Answering::Later);

    EXPECT_TRUE(manager().getSid().isNull());  // never waits for the keyring
    std::optional<ModeUserLogined> loaded;
    manager().loadLastLogined([&](ModeUserLogined logined) { loaded = logined; });
    EXPECT_FALSE(loaded.has_value());  // the answer comes through the run loop
    // Once the callback has run, the loaded login also backs getSid and getPassword.
    ASSERT_TRUE(testing_support::waitUntil([&] { return loaded.has_value(); }));
    EXPECT_EQ(loaded->uid, QStringLiteral("2002"));
    EXPECT_EQ(loaded->sid, QStringLiteral("sid-saved"));
    EXPECT_EQ(manager().getSid(), QStringLiteral("sid-saved"));
    EXPECT_EQ(manager().getPassword(), QStringLiteral("pw-saved"));
}
