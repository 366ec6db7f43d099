#include <gtest/gtest.h>

#include "StoreFixture.h"

// The contract every credential store keeps; the Secret Service one runs in
// the throw-away keyring of the test command.
class CredentialStoreContract : public ::testing::TestWithParam<Secrets> {
  protected:
    std::shared_ptr<platform::CredentialStore> store_ = makeCredentialStore(GetParam());
};

TEST_P(CredentialStoreContract, WriteReadOverwriteRemove) {
    const QByteArray secret = QStringLiteral("{\"password\":\"密码'?%\"}").toUtf8();
    ASSERT_FALSE(store_->write(QStringLiteral("1001"), secret)) << "credential store unavailable";
    const auto first = store_->read(QStringLiteral("1001"));
    ASSERT_TRUE(first.ok()) << first.error->description.toStdString();
    EXPECT_EQ(first.secret, secret);

    ASSERT_FALSE(store_->write(QStringLiteral("1001"), QByteArray("second")));
    EXPECT_EQ(store_->read(QStringLiteral("1001")).secret, QByteArray("second"));

    const auto other = store_->read(QStringLiteral("1002"));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error->kind, platform::CredentialError::Kind::NotFound);

    EXPECT_FALSE(store_->remove(QStringLiteral("1001")));
    const auto gone = store_->read(QStringLiteral("1001"));
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error->kind, platform::CredentialError::Kind::NotFound);
    EXPECT_FALSE(store_->remove(QStringLiteral("1001")));
}

INSTANTIATE_TEST_SUITE_P(Stores, CredentialStoreContract,
                         ::testing::Values(Secrets::Memory, Secrets::Keychain), secretsName);

TEST(MemoryCredentialStore, UnavailableFailsEveryCall) {
    platform::MemoryCredentialStore store;
    ASSERT_FALSE(store.write(QStringLiteral("1"), "x"));
    store.setAvailable(false);
    for (const auto& error :
         {store.read(QStringLiteral("1")).error, store.write(QStringLiteral("1"), "y"),
          store.remove(QStringLiteral("1"))}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, platform::CredentialError::Kind::Unavailable);
    }
}
