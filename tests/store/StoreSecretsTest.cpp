/*
 * Checks that the login store keeps passwords and session ids out of the database file and in the
 * shared credential store, and what it does when that store is unavailable, slow, hung or answers
 * out of order. Each test saves through SLStoreUtil and reads back through the fixture's waiting
 * helpers (saveNow, lastLoginedNow, usersNow). Tests that use memory_ change its availability or
 * answering mode just before the save they mean to affect. The parameterised suite repeats the
 * file check for each kind of credential store.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "Platform/Core/MainQueue.h"

#include "StoreFixture.h"

namespace {

// Every byte the store left on disk: the file and any journal beside it.
QByteArray allStoreBytes() {
    // Every file in the database's directory whose name starts with the database file's name is
    // read, so the file itself and any journal beside it are both searched.
    const QFileInfo info(SLStoreUtil::databasePath());
    QByteArray bytes;
    for (const QString& name : QDir(info.path()).entryList({info.fileName() + "*"}, QDir::Files)) {
        QFile file(info.dir().filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll();
        }
    }
    return bytes;
}

}  // namespace

class StoreSecrets : public StoreTest, public ::testing::WithParamInterface<Secrets> {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // This runs after StoreTest::SetUp, so the credential store chosen by the parameter is the
        // shared one when the test body starts.
        platform::CredentialStore::setShared(makeCredentialStore(GetParam()));
    }
};

TEST_P(StoreSecrets, PasswordsAndSessionIdsStayOutOfTheFile) {
    const QString password = QStringLiteral("Pw-秘密-7f3a9c");
    const QString sid = QStringLiteral("sid-5e1b77d0c2a94f");
    ASSERT_TRUE(saveNow(&SLStoreUtil::createUser, member("1001", password, sid)));
    ASSERT_TRUE(saveNow(&SLStoreUtil::createLoginedUser, member("1001", password, sid)));
    // The store is closed before the bytes are read, so the search sees what it leaves on disk
    // once it stops.
    SLStoreUtil::close();

    const QByteArray bytes = allStoreBytes();
    ASSERT_TRUE(bytes.contains("login-1001"));  // the row itself is there
    for (const QString& secret : {password, sid}) {
        // The password holds Han characters, so its UTF-8 and UTF-16 forms differ; the file is
        // searched for both.
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_FALSE(bytes.contains(
            QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
    }

    // After a restart the secrets come back from the credential store.
    EXPECT_TRUE(SLStoreUtil::getLastLogined().password.isNull());
    // The plain getLastLogined call above reads only the row and comes back with a null password;
    // lastLoginedNow waits until the secrets come back from the credential store.
    const ModeUserLogined last = lastLoginedNow();
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    EXPECT_EQ(last.password, password);
    EXPECT_EQ(last.sid, sid);
    const QList<ModeUser> users = usersNow();
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first().password, password);
    EXPECT_EQ(users.first().sid, sid);
}

// The suite runs once with Secrets::Memory and once with Secrets::Keychain, each named by
// secretsName.
INSTANTIATE_TEST_SUITE_P(Stores, StoreSecrets,
                         ::testing::Values(Secrets::Memory, Secrets::Keychain), secretsName);

TEST_F(StoreTest, WithoutACredentialStoreTheLoginIsNotKeptForAutomaticSignIn) {
    SLStoreUtil::createLoginedUser(member("1001", "old-pw", "old-sid"));
    memory_->setAvailable(false);
    SLStoreUtil::createLoginedUser(member("1001", "new-pw", "new-sid"));
    EXPECT_FALSE(allStoreBytes().contains("new-pw"));
    EXPECT_FALSE(allStoreBytes().contains("new-sid"));

    // The row is there, but neither the new secrets nor the older ones stand in.
    ModeUserLogined last = SLStoreUtil::getLastLogined();
    // The second save adds a new row instead of updating the first, so the row read back has id 2.
    EXPECT_EQ(last.id, 2);
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    EXPECT_TRUE(last.password.isNull());
    EXPECT_TRUE(last.sid.isNull());

    // Even with the credential store back, the new row must not fall back to the first login's
    // secrets.
    memory_->setAvailable(true);
    last = lastLoginedNow();
    EXPECT_NE(last.password, QStringLiteral("old-pw"));
    EXPECT_NE(last.sid, QStringLiteral("old-sid"));
}

TEST_F(StoreTest, AFailedKeyringWriteNeverBringsBackTheOlderSecretsAfterARestart) {
    // Both the write and any removal fail, as with a keyring that broke.
    ASSERT_TRUE(saveNow(&SLStoreUtil::createLoginedUser, member("1001", "old-pw", "old-sid")));
    ASSERT_TRUE(saveNow(&SLStoreUtil::createUser, member("1001", "old-pw", "old-sid")));
    memory_->setAvailable(false);
    EXPECT_FALSE(saveNow(&SLStoreUtil::createLoginedUser, member("1001", "new-pw", "new-sid")));
    EXPECT_FALSE(saveNow(&SLStoreUtil::createUser, member("1001", "new-pw", "new-sid")));

    SLStoreUtil::close();  // the next launch
    memory_->setAvailable(true);
    // The old entries are still there, so the null secrets checked below show that the rows no
    // longer lead to them.
    ASSERT_GT(memory_->size(), 0);  // the old entries are still in the keyring
    const ModeUserLogined last = lastLoginedNow();
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    EXPECT_TRUE(last.password.isNull());
    EXPECT_TRUE(last.sid.isNull());
    for (const ModeUser& user : usersNow()) {
        EXPECT_TRUE(user.password.isNull());
        EXPECT_TRUE(user.sid.isNull());
    }
}

TEST_F(StoreTest, EachLoginHasItsOwnRandomKeyRecordedOnlyOnceKept) {
    // With Later the keyring write is answered through the run loop. Until it is, the row's
    // secret_id stays NULL (shown as 'none') and no password is read.
    memory_->setAnswering(platform::MemoryCredentialStore::Answering::Later);
    std::optional<bool> kept;
    SLStoreUtil::createLoginedUser(member("1001", "pw", "sid"), [&](bool ok) { kept = ok; });
    SLResultSet pending = SLStoreUtil::executeQuery(
        QStringLiteral("SELECT coalesce(secret_id, 'none') FROM t_Logined"), {});
    ASSERT_TRUE(pending.next());
    EXPECT_EQ(pending.stringForColumn(0), QStringLiteral("none"));
    EXPECT_TRUE(lastLoginedNow().password.isNull());  // nothing kept yet
    ASSERT_TRUE(testing_support::waitUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(*kept);
    EXPECT_EQ(lastLoginedNow().password, QStringLiteral("pw"));

    ASSERT_TRUE(saveNow(&SLStoreUtil::createLoginedUser, member("2002", "pw2", "sid2")));
    SLResultSet ids = SLStoreUtil::executeQuery(
        QStringLiteral("SELECT secret_id FROM t_Logined ORDER BY id"), {});
    QStringList seen;
    while (ids.next()) {
        seen << ids.stringForColumn(0);
    }
    ASSERT_EQ(seen.size(), 2);
    EXPECT_NE(seen[0], seen[1]);
    for (const QString& id : seen) {
        // Each key is 32 characters and contains neither uid, and both keys are present in the
        // credential store.
        EXPECT_EQ(id.size(), 32);
        EXPECT_FALSE(id.contains(QStringLiteral("1001")) || id.contains(QStringLiteral("2002")));
        EXPECT_TRUE(memory_->contains(id));
    }
}

TEST_F(StoreTest, AHungKeyringNeitherBlocksSavingNorReadingTheLogin) {
    auto& queue = platform::MainQueue::instance();
    // With virtual time, advance moves the queue's clock past kDefaultWaitSeconds with no real
    // waiting. The keyring set to Never then times out, the save reports false, and the read
    // returns the row without secrets, all in under a second of real time.
    queue.useVirtualTime();
    memory_->setAnswering(platform::MemoryCredentialStore::Answering::Never);
    QElapsedTimer elapsed;
    elapsed.start();
    std::optional<bool> kept;
    SLStoreUtil::createLoginedUser(member("1001", "pw", "sid"), [&](bool ok) { kept = ok; });
    std::optional<ModeUserLogined> read;
    SLStoreUtil::getLastLogined([&](ModeUserLogined logined) { read = logined; });
    EXPECT_LT(elapsed.elapsed(), 1000);  // no call waited for the keyring
    EXPECT_FALSE(kept.has_value());

    queue.advance(platform::CredentialStore::kDefaultWaitSeconds + 0.1);
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(*kept);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->uid, QStringLiteral("1001"));
    EXPECT_TRUE(read->password.isNull());
    EXPECT_LT(elapsed.elapsed(), 1000);
}

TEST_F(StoreTest, AnOlderLoginWhoseSecretsAreKeptLastNeverReplacesTheNewerOne) {
    // The first write is answered through the run loop, the second at once:
    // the older login's answer comes last.
    memory_->setAnswering(platform::MemoryCredentialStore::Answering::Later);
    // The first write is held and the second answered at once, so the older login's answer arrives
    // last. It reports false, and after a restart only the newer secrets remain, in one entry.
    std::optional<bool> first;
    SLStoreUtil::createLoginedUser(member("1001", "old-pw", "old-sid"),
                                   [&](bool kept) { first = kept; });
    memory_->setAnswering(platform::MemoryCredentialStore::Answering::AtOnce);
    ASSERT_TRUE(saveNow(&SLStoreUtil::createLoginedUser, member("1001", "new-pw", "new-sid")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(*first);
    SLStoreUtil::close();
    const ModeUserLogined last = lastLoginedNow();
    EXPECT_EQ(last.password, QStringLiteral("new-pw"));
    EXPECT_EQ(last.sid, QStringLiteral("new-sid"));
    EXPECT_EQ(memory_->size(), 1);  // the older entry is gone
}

TEST_F(StoreTest, ASaveChangesTheSameFewRowsHoweverManyLoginsTheMemberHas) {
    // total_changes() counts the rows changed on the connection, so the difference before and
    // after one save is what that save changed.
    const auto rowsChangedBySave = [] {
        const auto changes = [] {
            SLResultSet set = SLStoreUtil::executeQuery2(QStringLiteral("SELECT total_changes()"));
            return set.next() ? set.intForColumn(0) : -1;
        };
        const int before = changes();
        EXPECT_TRUE(saveNow(&SLStoreUtil::createLoginedUser, member("1001", "pw", "sid")));
        return changes() - before;
    };
    SLStoreUtil::initialize();
    const int first = rowsChangedBySave();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(saveNow(&SLStoreUtil::createLoginedUser, member("1001", "pw", "sid")));
    }
    // The new row, the previous row's pointer cleared, the new row's set.
    EXPECT_EQ(rowsChangedBySave(), 3);
    // The first save has no previous row whose pointer needs clearing, so it can change fewer
    // rows.
    EXPECT_LE(first, 3);
    EXPECT_EQ(memory_->size(), 1);  // the older logins' entries are gone
    EXPECT_EQ(lastLoginedNow().password, QStringLiteral("pw"));
}

// The account is deleted before the held write is answered. The late answer then reports false,
// its entry is removed and no users are left.
TEST_F(StoreTest, SecretsKeptAfterTheirAccountWasDeletedAreDropped) {
    memory_->setAnswering(platform::MemoryCredentialStore::Answering::Later);
    std::optional<bool> kept;
    SLStoreUtil::createUser(member("1001", "pw", "sid"), [&](bool ok) { kept = ok; });
    SLStoreUtil::deleteCurrentUser(member("1001", "pw", "sid"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return kept.has_value(); }));
    EXPECT_FALSE(*kept);
    EXPECT_EQ(memory_->size(), 0);
    EXPECT_TRUE(usersNow().isEmpty());
}
