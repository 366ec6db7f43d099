/*
 * Checks the contract credential stores keep, run for both the in-memory store and the keychain
 * store. Also checks how the memory store behaves when it is unavailable or answers late. writeNow
 * and removeNow give an optional error that is empty on success, and readNow gives a result with
 * ok(), secret and error. The wait tests switch the main queue to virtual time, so that only
 * advance and runDue deliver answers.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "Platform/Core/MainQueue.h"
#include "StoreFixture.h"

// The contract every credential store keeps; the Secret Service one runs in
// the throw-away keyring of the test command.
class CredentialStoreContract : public ::testing::TestWithParam<Secrets> {
  protected:
    // Each test gets a new store of the kind named by the parameter.
    std::shared_ptr<platform::CredentialStore> store_ = makeCredentialStore(GetParam());
};

TEST_P(CredentialStoreContract, WriteReadOverwriteRemove) {
    auto& store = *store_;
    // The quote, question mark, percent sign and non-ASCII text check that the secret comes back
    // byte for byte.
    const QByteArray secret = QStringLiteral("{\"password\":\"密码'?%\"}").toUtf8();
    // An error on the first write most likely means the store itself cannot be reached, and the
    // message says so.
    ASSERT_FALSE(writeNow(store, QStringLiteral("1001"), secret)) << "credential store unavailable";
    const auto first = readNow(store, QStringLiteral("1001"));
    ASSERT_TRUE(first.ok()) << first.error->description.toStdString();
    EXPECT_EQ(first.secret, secret);

    ASSERT_FALSE(writeNow(store, QStringLiteral("1001"), QByteArray("second")));
    EXPECT_EQ(readNow(store, QStringLiteral("1001")).secret, QByteArray("second"));

    const auto other = readNow(store, QStringLiteral("1002"));
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error->kind, platform::CredentialError::Kind::NotFound);

    // Removing a key that is present succeeds.
    EXPECT_FALSE(removeNow(store, QStringLiteral("1001")));
    const auto gone = readNow(store, QStringLiteral("1001"));
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error->kind, platform::CredentialError::Kind::NotFound);
    // Removing it again also succeeds, even though the key is gone.
    EXPECT_FALSE(removeNow(store, QStringLiteral("1001")));
}

TEST_P(CredentialStoreContract, KeysThatDifferOnlyAfterANulByteAreDistinct) {
    auto& store = *store_;
    const QString plain = QStringLiteral("1001");
    // The explicit length of 9 keeps the embedded NUL and the text after it in the key.
    const QString withNul = QString::fromUtf8("1001\0evil", 9);
    // A percent-encoded form of the same key must not map to the same entry as the key with the
    // real NUL.
    const QString encodedLookAlike = QStringLiteral("1001%00evil");
    ASSERT_FALSE(writeNow(store, plain, "victim"));
    ASSERT_FALSE(writeNow(store, withNul, "attacker"));
    ASSERT_FALSE(writeNow(store, encodedLookAlike, "third"));
    EXPECT_EQ(readNow(store, plain).secret, QByteArray("victim"));
    EXPECT_EQ(readNow(store, withNul).secret, QByteArray("attacker"));
    EXPECT_EQ(readNow(store, encodedLookAlike).secret, QByteArray("third"));
    // All three entries are removed so no keys are left in the store afterwards.
    for (const QString& key : {plain, withNul, encodedLookAlike}) {
        EXPECT_FALSE(removeNow(store, key));
    }
}

// secretsName gives each instance its readable name.
INSTANTIATE_TEST_SUITE_P(Stores, CredentialStoreContract,
                         ::testing::Values(Secrets::Memory, Secrets::Keychain), secretsName);

TEST(MemoryCredentialStore, UnavailableFailsEveryCall) {
    platform::MemoryCredentialStore store;
    // The write before the store is made unavailable shows that even a key that exists fails
    // afterwards.
    ASSERT_FALSE(writeNow(store, QStringLiteral("1"), "x"));
    store.setAvailable(false);
    // All three calls must report Unavailable, not NotFound.
    for (const auto& error :
         {readNow(store, QStringLiteral("1")).error, writeNow(store, QStringLiteral("1"), "y"),
          removeNow(store, QStringLiteral("1"))}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, platform::CredentialError::Kind::Unavailable);
    }
}

TEST(CredentialStoreWait, AStoreThatNeverAnswersEndsEveryCallOnceAfterTheBoundedWait) {
    auto& queue = platform::MainQueue::instance();
    queue.useVirtualTime();
    platform::MemoryCredentialStore store;
    // In the Never mode the store never answers by itself, so only the bounded wait can end a
    // call.
    store.setAnswering(platform::MemoryCredentialStore::Answering::Never);
    int answers = 0;
    std::optional<platform::CredentialError> readError, writeError, removeError;
    QElapsedTimer elapsed;
    elapsed.start();
    store.read(QStringLiteral("1"), [&](platform::CredentialRead read) {
        ++answers;
        readError = read.error;
    });
    store.write(QStringLiteral("1"), "x", [&](auto error) {
        ++answers;
        writeError = error;
    });
    store.remove(QStringLiteral("1"), [&](auto error) {
        ++answers;
        removeError = error;
    });
    // The calls returned without waiting out the keyring.
    EXPECT_LT(elapsed.elapsed(), store.waitSeconds() * 1000 / 2);
    // One tenth of a second before the wait ends, nothing has answered yet.
    queue.advance(store.waitSeconds() - 0.1);
    EXPECT_EQ(answers, 0);
    // Just after the wait ends, each call has answered once.
    queue.advance(0.2);
    EXPECT_EQ(answers, 3);
    for (const auto& error : {readError, writeError, removeError}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, platform::CredentialError::Kind::Unavailable);
    }
    // A minute later there is still no second answer.
    queue.advance(60);
    EXPECT_EQ(answers, 3);
}

TEST(CredentialStoreWait, AnAnswerThroughTheRunLoopArrivesOnceAndALateTimerDoesNothing) {
    auto& queue = platform::MainQueue::instance();
    queue.useVirtualTime();
    platform::MemoryCredentialStore store;
    // In the Later mode the store answers through the queue instead of inside the call.
    store.setAnswering(platform::MemoryCredentialStore::Answering::Later);
    int answers = 0;
    // error starts filled, so the check below shows that the answer really cleared it.
    std::optional<platform::CredentialError> error = platform::CredentialError{};
    store.write(QStringLiteral("1"), "x", [&](auto e) {
        ++answers;
        error = e;
    });
    EXPECT_EQ(answers, 0);  // not before the call returned
    // runDue delivers the queued answer without moving time forward.
    queue.runDue();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(error);
    // The timer that ends the wait fires after the answer and does not answer a second time.
    queue.advance(60);
    EXPECT_EQ(answers, 1);
}
