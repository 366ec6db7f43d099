#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "App/AppManager.h"
#include "App/NoticeRouting.h"
#include "App/NotifyManager.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"

// The poller over the test's own store file and the stand-in service, on the
// virtual clock, with a host that records what the poller asks of the app's
// delegate.
class NoticesTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        AppDataHelper::share().dictRingData.clear();
        Show::clearShown();
        NotifyManager::share().resetState();
        AppManager::share().setIsLogined(false);
        badges.clear();
        bannerCalls = 0;
        NoticeRouting::install({.setMessagesBadge = [this](quint64 n) { badges.append(n); },
                                .setTopWebViewVisible = [this] { ++bannerCalls; },
                                .selectedNavigationController = {}});
        platform::MainQueue::instance().useVirtualTime();
    }
    void TearDown() override {
        // Let picture downloads that are under way reach the service, so that
        // stopping it does not wait on a half-open connection.
        testing_support::spin(100);
        NotifyManager::share().resetState();
        NoticeRouting::install({});
        AppManager::share().setIsLogined(false);
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        ServiceTest::TearDown();
    }

    static NotifyManager& poller() { return NotifyManager::share(); }

    static void signIn(const QString& uid) {
        ModeUser user;
        user.uid = uid;
        user.sid = QStringLiteral("sid-") + uid;
        user.password = QStringLiteral("pw");
        user.sex = 1;
        UsersManager::share().setUserOwner(user);
        AppManager::share().setIsLogined(true);
    }

    // Answers the notices endpoint with these items (JSON objects, comma-separated).
    void answerNotices(const QString& items) {
        service().answer(
            "GET", "/api/notifies",
            standin::Reply::json(
                QStringLiteral(R"({"error":0,"message_groups":[%1]})").arg(items).toUtf8()));
    }

    // One poll now, waited for until its answer has been handled.
    void pollNow() {
        const int before = service().requestCount();
        poller().getNotifies();
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() > before; }));
        ASSERT_TRUE(testing_support::waitUntil([&] { return !poller().isPolling(); }));
    }

    static QString item(int type, const QString& notifyNo, const QString& uid = "30003") {
        return QStringLiteral(R"({"type":%1,"notify_no":"%2","uid":"%3","nickname":"小雨",)"
                              R"("avatar":"/avatars/3.png","desc":"看过你"})")
            .arg(type)
            .arg(notifyNo, uid);
    }

    static QStringList topNumbers() {
        QStringList numbers;
        for (const auto& notice : poller().getArrayTopMessages()) {
            numbers.append(notice->notify_no);
        }
        return numbers;
    }

    QList<quint64> badges;
    int bannerCalls = 0;
};
