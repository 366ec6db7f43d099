/*
 * Checks that what SLStoreUtil writes comes back unchanged, how absent values are stored, and the
 * general statement and result-set API. single runs a query and returns the first column of its
 * first row, or "<no row>" so a missing row shows in the failure text. The tests cover texts with
 * quotes, placeholders, format specifiers, non-Latin characters and SQL fragments. They also cover
 * empty tables, repeated logins, deleting the current user, activation rows, status flags keyed by
 * the current member, script splitting, argument binding and the column access of SLResultSet.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace {

QString single(const QString& sql, const QVariantList& arguments = {}) {
    SLResultSet set = SLStoreUtil::executeQuery(sql, arguments);
    return set.next() ? set.stringForColumn(0) : QStringLiteral("<no row>");
}

}  // namespace

TEST_F(StoreTest, AwkwardTextsRoundTrip) {
    // Each text is used as password, nickname and sid suffix, so it passes through every text
    // column. The empty string comes last.
    const QString cases[] = {
        QStringLiteral("it's"),       QStringLiteral("a?b"),
        QStringLiteral("100%"),       QStringLiteral("%s%@%d"),
        QStringLiteral("小雨的密码"), QStringLiteral("x'); delete from t_Users; --"),
        QStringLiteral(""),
    };
    int n = 0;
    for (const QString& text : cases) {
        // uids are u1 to u7, in the order of cases.
        const QString uid = QStringLiteral("u%1").arg(++n);
        ModeUser user = member(uid, text, QStringLiteral("sid-") + text);
        user.nickname = text;
        SLStoreUtil::createUser(user);
        SLStoreUtil::createLoginedUser(user);

        // getLastLogined gives the newest t_Logined row, so after each save it is this iteration's
        // member.
        const ModeUserLogined last = SLStoreUtil::getLastLogined();
        EXPECT_EQ(last.uid, uid);
        EXPECT_EQ(last.password, text);
        EXPECT_EQ(last.sid, QStringLiteral("sid-") + text);
        EXPECT_EQ(last.sex, 1);
        EXPECT_EQ(single(QStringLiteral("SELECT nickname FROM t_Logined WHERE uid = ?"), {uid}),
                  text);
    }
    // getUsers gives t_Users rows in insertion order, so index i holds the text of cases[i].
    const QList<ModeUser> users = SLStoreUtil::getUsers();
    ASSERT_EQ(users.size(), std::size(cases));
    for (int i = 0; i < users.size(); ++i) {
        EXPECT_EQ(users[i].uid, QStringLiteral("u%1").arg(i + 1));
        EXPECT_EQ(users[i].nickname, cases[i]);
        EXPECT_EQ(users[i].password, cases[i]);
        EXPECT_EQ(users[i].sid, QStringLiteral("sid-") + cases[i]);
        // login_name is expected to come back null from getUsers even though member sets it.
        EXPECT_TRUE(users[i].login_name.isNull());
    }
}

TEST_F(StoreTest, AbsentValuesAreStoredAsNullText) {
    ModeUser user;
    user.uid = QStringLiteral("1001");
    SLStoreUtil::createLoginedUser(user);
    // `||` yields SQL NULL if either side is NULL, so getting "(null)|(null)" proves the absent
    // fields were stored as the text "(null)", not as NULL.
    EXPECT_EQ(single(QStringLiteral("SELECT login_name || '|' || nickname FROM t_Logined")),
              QStringLiteral("(null)|(null)"));
    const ModeUserLogined last = SLStoreUtil::getLastLogined();
    EXPECT_EQ(last.password, QStringLiteral("(null)"));
    EXPECT_EQ(last.sid, QStringLiteral("(null)"));

    ModeDeviceActive active;
    active.fr = QStringLiteral("market_appstore_01");
    SLStoreUtil::createActive(active);
    // getActive returns device_no, stored as "(null)". The coalesce below shows resolution is left
    // as real NULL.
    EXPECT_EQ(SLStoreUtil::getActive(), QStringLiteral("(null)"));
    EXPECT_EQ(single(QStringLiteral("SELECT fr || '|' || coalesce(resolution, 'NULL') FROM "
                                    "t_DeviceActive")),
              QStringLiteral("market_appstore_01|NULL"));
}

// With no rows, fields keep their defaults: ids and sex 0, texts null rather than "(null)".
TEST_F(StoreTest, EmptyLoginTableGivesAnEmptyRecord) {
    const ModeUserLogined last = SLStoreUtil::getLastLogined();
    EXPECT_EQ(last.id, 0);
    EXPECT_EQ(last.sex, 0);
    EXPECT_TRUE(last.uid.isNull());
    EXPECT_TRUE(last.sid.isNull());
    EXPECT_TRUE(last.password.isNull());
    EXPECT_TRUE(SLStoreUtil::getUsers().isEmpty());
}

// A second login of the same uid adds a row rather than replacing one. The newer row, id 2, is the
// one read back.
TEST_F(StoreTest, NewestLoginWins) {
    SLStoreUtil::createLoginedUser(member("1001", "old-pw", "old-sid"));
    ModeUser second = member("1001", "new-pw", "new-sid");
    second.sex = 0;
    SLStoreUtil::createLoginedUser(second);

    const ModeUserLogined last = SLStoreUtil::getLastLogined();
    EXPECT_EQ(last.id, 2);
    EXPECT_EQ(last.sex, 0);
    EXPECT_EQ(last.password, QStringLiteral("new-pw"));
    EXPECT_EQ(last.sid, QStringLiteral("new-sid"));
    EXPECT_EQ(single("SELECT count(*) FROM t_Logined"), QStringLiteral("2"));
}

TEST_F(StoreTest, DeleteCurrentUserLeavesSavedLoginsAlone) {
    SLStoreUtil::createUser(member("1001", "pw", "sid"));
    SLStoreUtil::createUser(member("2002", "pw2", "sid2"));
    // A duplicate row for 1001, which deleteCurrentUser must remove too.
    SLStoreUtil::createUser(member("1001", "pw", "sid"));
    SLStoreUtil::createLoginedUser(member("1001", "pw", "sid"));

    // Only the uid matters here: both 1001 rows leave t_Users, 2002 stays, and t_Logined is
    // untouched.
    SLStoreUtil::deleteCurrentUser(member("1001", "", ""));
    const QList<ModeUser> users = SLStoreUtil::getUsers();
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first().uid, QStringLiteral("2002"));
    const ModeUserLogined last = SLStoreUtil::getLastLogined();
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    EXPECT_EQ(last.password, QStringLiteral("pw"));
}

TEST_F(StoreTest, ActivationAndFlags) {
    // With no activation row, isActive is false and getActive is a null string.
    EXPECT_FALSE(SLStoreUtil::isActive());
    EXPECT_TRUE(SLStoreUtil::getActive().isNull());
    for (const char* deviceNo : {"D1", "D2"}) {
        ModeDeviceActive active;
        active.device_no = QString::fromLatin1(deviceNo);
        SLStoreUtil::createActive(active);
    }
    EXPECT_TRUE(SLStoreUtil::isActive());
    // With two rows, getActive returns the later one.
    EXPECT_EQ(SLStoreUtil::getActive(), QStringLiteral("D2"));

    SLStoreUtil::createMessages(QStringLiteral("_update_nickname"));
    UserMessagesStatus withUid;
    withUid.status = QStringLiteral("42");
    withUid.uid = QStringLiteral("7");
    // Statuses are prefixed with the current uid and "_". createMessages("_update_nickname")
    // stores "1001__update_nickname" with an empty uid. "42" becomes "1001_42" with uid 7, and a
    // missing uid is stored as "(null)".
    SLStoreUtil::createMessagesStatus(withUid);
    UserMessagesStatus withoutUid;
    withoutUid.status = QStringLiteral("43");
    SLStoreUtil::createMessagesStatus(withoutUid);
    EXPECT_EQ(single("SELECT group_concat(status || '=' || uid, ';') FROM t_MessagesStatus"),
              QStringLiteral("1001__update_nickname=;1001_42=7;1001_43=(null)"));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("42")));
    // getMessagesStatus looks under the current member's prefix, so 2002 does not see 1001's flag.
    currentUid_ = QStringLiteral("2002");
    EXPECT_FALSE(SLStoreUtil::getMessagesStatus(QStringLiteral("42")));
}

TEST_F(StoreTest, GeneralStatementsBindInOrder) {
    // Semicolons inside quotes ('x;y') and inside a -- comment must not split the script. That
    // makes three statements here.
    EXPECT_TRUE(SLStoreUtil::executeStatements(
        QStringLiteral("create table t_x (a text, b integer); insert into t_x values ('x;y', 1);\n"
                       "-- a comment; with a semicolon\n insert into t_x values (\"q\", 2);")));
    EXPECT_TRUE(
        SLStoreUtil::executeUpdate(QStringLiteral("insert into t_x values (?, ?)"), "it's ?", 3));
    // Too few arguments for the placeholders makes the update fail.
    EXPECT_FALSE(SLStoreUtil::executeUpdate(QStringLiteral("insert into t_x values (?, ?)"), 1));
    EXPECT_FALSE(SLStoreUtil::executeUpdate(QStringLiteral("insert into nowhere values (1)")));
    // A later failing statement makes the whole script report failure.
    EXPECT_FALSE(
        SLStoreUtil::executeStatements(QStringLiteral("select 1; select * from nowhere;")));

    // The bound 2 keeps the rows with b 2 and 3, ordered as "q" then "it's ?".
    SLResultSet set = SLStoreUtil::executeQuery22(
        QStringLiteral("SELECT a AS Text, b, NULL AS Empty, x'00ff' AS Raw FROM t_x WHERE b >= ? "
                       "ORDER BY b"),
        2);
    // rowCount is known before any step, and currentRow starts at -1.
    EXPECT_EQ(set.rowCount(), 2);
    EXPECT_EQ(set.columnCount(), 4);
    EXPECT_EQ(set.currentRow, -1);
    ASSERT_TRUE(set.next());
    // Column names match case-insensitively.
    EXPECT_EQ(set.stringForColumn("TEXT"), QStringLiteral("q"));
    EXPECT_EQ(set.stringForColumn(0), QStringLiteral("q"));
    EXPECT_EQ(set.columnIndexForName("tExt"), 0);
    EXPECT_EQ(set.columnNameForIndex(1), QStringLiteral("b"));
    // The map's keys are "ColumnIndexToNameKey" plus the index, and it holds the names lowercased.
    EXPECT_EQ(set.columnIndexToNameMap.value("ColumnIndexToNameKey2"), QStringLiteral("empty"));
    EXPECT_TRUE(set.columnIsNull("EMPTY"));
    EXPECT_TRUE(set.columnIsNull(2));
    EXPECT_FALSE(set.columnIsNull("b"));
    EXPECT_EQ(set.dataForColumn("raw"), QByteArray("\x00\xff", 2));
    EXPECT_TRUE(set.description().contains("<blob>"));
    ASSERT_TRUE(set.next());
    EXPECT_EQ(set.stringForColumn("text"), QStringLiteral("it's ?"));
    EXPECT_EQ(set.longLongIntForColumn(1), 3);
    EXPECT_TRUE(set.boolForColumn("b"));
    // Once past the last row, next stays false.
    EXPECT_FALSE(set.next());
    EXPECT_FALSE(set.next());
    // Reading past the end gives 0 rather than the last row's value.
    EXPECT_EQ(set.intForColumn("b"), 0);

    // A failing query yields an empty set rather than an error.
    EXPECT_EQ(SLStoreUtil::executeQuery2(QStringLiteral("select * from nowhere")).rowCount(), 0);
}
