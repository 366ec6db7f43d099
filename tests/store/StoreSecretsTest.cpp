#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "StoreFixture.h"

namespace {

// Every byte the store left on disk: the file and any journal beside it.
QByteArray allStoreBytes() {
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
        platform::CredentialStore::setShared(makeCredentialStore(GetParam()));
    }
};

TEST_P(StoreSecrets, PasswordsAndSessionIdsStayOutOfTheFile) {
    const QString password = QStringLiteral("Pw-秘密-7f3a9c");
    const QString sid = QStringLiteral("sid-5e1b77d0c2a94f");
    SLStoreUtil::createUser(member("1001", password, sid));
    SLStoreUtil::createLoginedUser(member("1001", password, sid));
    SLStoreUtil::close();

    const QByteArray bytes = allStoreBytes();
    ASSERT_TRUE(bytes.contains("login-1001"));  // the row itself is there
    for (const QString& secret : {password, sid}) {
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_FALSE(bytes.contains(
            QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
    }

    const ModeUserLogined last = SLStoreUtil::getLastLogined();
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    EXPECT_EQ(last.password, password);
    EXPECT_EQ(last.sid, sid);
    const QList<ModeUser> users = SLStoreUtil::getUsers();
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first().password, password);
    EXPECT_EQ(users.first().sid, sid);
}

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
    EXPECT_EQ(last.id, 2);
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    EXPECT_TRUE(last.password.isNull());
    EXPECT_TRUE(last.sid.isNull());

    memory_->setAvailable(true);
    last = SLStoreUtil::getLastLogined();
    EXPECT_NE(last.password, QStringLiteral("old-pw"));
    EXPECT_NE(last.sid, QStringLiteral("old-sid"));
}
