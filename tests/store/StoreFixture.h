/*
 * Shared setup for the store tests: blocking wrappers around the callback APIs of CredentialStore
 * and SLStoreUtil, and the StoreTest fixture. Each wrapper starts the call, waits up to 20 seconds
 * with waitUntil for the callback to fill an optional, and returns a fallback if it never does,
 * after the EXPECT has failed the test. StoreTest puts a fresh memory credential store in place
 * and makes SLStoreUtil take the current member from the fixture's currentUid_. TearDown closes
 * the store and resets the uid source, the credential store and the clock, so nothing reaches the
 * next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include <memory>
#include <ostream>

#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/KeychainCredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "Util/DateClock.h"

// The credential store's and the store's asynchronous calls, waited for.
inline platform::CredentialRead readNow(platform::CredentialStore& store, const QString& key) {
    // Stays empty until the callback runs. The lambda captures it by reference, so the wait below
    // must finish before this frame ends.
    std::optional<platform::CredentialRead> result;
    store.read(key, [&](platform::CredentialRead read) { result = std::move(read); });
    EXPECT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }, 20000));
    // On timeout, a CredentialRead carrying a default CredentialError.
    return result.value_or(platform::CredentialRead{platform::CredentialError{}, {}});
}

inline std::optional<platform::CredentialError> writeNow(platform::CredentialStore& store,
                                                         const QString& key,
                                                         const QByteArray& secret) {
    // The outer optional says whether the callback ran; the inner one holds its error, or none on
    // success.
    std::optional<std::optional<platform::CredentialError>> result;
    store.write(key, secret, [&](std::optional<platform::CredentialError> e) { result = e; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }, 20000));
    // A missing reply reads as a failure: a default CredentialError, never "no error".
    return result.value_or(platform::CredentialError{});
}

inline std::optional<platform::CredentialError> removeNow(platform::CredentialStore& store,
                                                          const QString& key) {
    std::optional<std::optional<platform::CredentialError>> result;
    store.remove(key, [&](std::optional<platform::CredentialError> e) { result = e; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }, 20000));
    return result.value_or(platform::CredentialError{});
}

inline ModeUserLogined lastLoginedNow() {
    std::optional<ModeUserLogined> result;
    SLStoreUtil::getLastLogined([&](ModeUserLogined logined) { result = std::move(logined); });
    EXPECT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }, 20000));
    // On timeout, an empty ModeUserLogined.
    return result.value_or(ModeUserLogined{});
}

inline QList<ModeUser> usersNow() {
    std::optional<QList<ModeUser>> result;
    SLStoreUtil::getUsers([&](QList<ModeUser> users) { result = std::move(users); });
    EXPECT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }, 20000));
    return result.value_or(QList<ModeUser>{});
}

// Saves a login (t_Users or t_Logined) and waits until its secrets are kept
// or not; true when they were.
inline bool saveNow(void (*create)(const ModeUser&, SLStoreUtil::KeptCompletion),
                    const ModeUser& user) {
    // Unset until the completion reports whether the secrets were kept; false on timeout.
    std::optional<bool> kept;
    create(user, [&](bool ok) { kept = ok; });
    EXPECT_TRUE(testing_support::waitUntil([&] { return kept.has_value(); }, 20000));
    return kept.value_or(false);
}

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A store on the test's own documents folder, with secrets in memory unless
// a test puts another credential store in place.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new store for every test, held in memory_ so tests can write to it or check contains
        // on it directly.
        memory_ = std::make_shared<platform::MemoryCredentialStore>();
        platform::CredentialStore::setShared(memory_);
        // The lambda holds this, so TearDown must clear the source before the fixture goes away.
        SLStoreUtil::setCurrentUidSource([this] { return currentUid_; });
    }
    void TearDown() override {
        // Closed first, while the uid source and credential store it may use are still set.
        SLStoreUtil::close();
        SLStoreUtil::setCurrentUidSource(nullptr);
        platform::CredentialStore::resetShared();
        DateClock::reset();
    }

    // Raw bytes of the database file, or empty when it cannot be opened.
    static QByteArray fileBytes() {
        QFile file(SLStoreUtil::databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A member with the given uid, password and sid, sex 1, login name "login-" followed by the
    // uid, and a non-Latin nickname.
    static ModeUser member(const QString& uid, const QString& password, const QString& sid) {
        ModeUser user;
        user.uid = uid;
        user.sid = sid;
        user.password = password;
        user.login_name = QStringLiteral("login-") + uid;
        user.nickname = QStringLiteral("小雨");
        user.sex = 1;
        return user;
    }

    std::shared_ptr<platform::MemoryCredentialStore> memory_;
    // The member every test starts as; tests assign it to act as someone else.
    QString currentUid_ = QStringLiteral("1001");
};

// Which credential store a test runs against.
enum class Secrets { Memory, Keychain };

inline std::shared_ptr<platform::CredentialStore> makeCredentialStore(Secrets kind) {
    if (kind == Secrets::Memory) {
        return std::make_shared<platform::MemoryCredentialStore>();
    }
    // A service of its own per test, so nothing left by another test is read.
    return std::make_shared<platform::KeychainCredentialStore>(
        QStringLiteral("velamor-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Suffix for the names of tests parameterized by Secrets.
inline std::string secretsName(const ::testing::TestParamInfo<Secrets>& info) {
    return info.param == Secrets::Memory ? "Memory" : "Keychain";
}
