/*
 * Gives each session test a reset UsersManager, a newly opened store over an in-memory credential
 * store, and cleared ring data, toasts and overlay events. TearDown closes the store and restores
 * the credential store and clock before the base teardown. manager, member and toastTexts are
 * shorthands shared by the tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "Util/DateClock.h"

// A fresh session over the test's own store file (secrets in memory) and the
// stand-in service.
class SessionTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Set before SLStoreUtil::initialize so the store opens over the in-memory credential
        // store.
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        AppDataHelper::share().dictRingData.clear();
        Show::clearShown();
        ProgressOverlay::clearEvents();
    }
    void TearDown() override {
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        DateClock::reset();
        ServiceTest::TearDown();
    }

    static UsersManager& manager() { return UsersManager::share(); }

    // Builds a record holding only uid, sid, password and sex; every other field keeps its
    // default.
    static ModeUser member(const QString& uid, const QString& sid, const QString& password,
                           int sex) {
        ModeUser user;
        user.uid = uid;
        user.sid = sid;
        user.password = password;
        user.sex = sex;
        return user;
    }

    static QStringList toastTexts() { return testing_support::toastTexts(); }
};
