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
#include "Util/DateClock.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A store on the test's own documents folder, with secrets in memory unless
// a test puts another credential store in place.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        memory_ = std::make_shared<platform::MemoryCredentialStore>();
        platform::CredentialStore::setShared(memory_);
        SLStoreUtil::setCurrentUidSource([this] { return currentUid_; });
    }
    void TearDown() override {
        SLStoreUtil::close();
        SLStoreUtil::setCurrentUidSource(nullptr);
        platform::CredentialStore::resetShared();
        DateClock::reset();
    }

    static QByteArray fileBytes() {
        QFile file(SLStoreUtil::databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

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

inline std::string secretsName(const ::testing::TestParamInfo<Secrets>& info) {
    return info.param == Secrets::Memory ? "Memory" : "Keychain";
}
