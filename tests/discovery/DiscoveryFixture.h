#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "App/NotifyManager.h"
#include "App/TopViewCell.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Discovery/DiscoveryScreens.h"
#include "ViewControllers/Discovery/Search.h"

// A screen of another feature (the profile), made by the name it was asked by.
class ProfileScreen : public platform::ViewController {};

// The search screen over a signed-in session, a fresh store and the stand-in
// service, in a navigation stack on a driven 320×568 window on the virtual
// clock. The search endpoint answers pages of `perPage` members (uids
// page × 100 + i, the first `repeated` of them taken from the page before)
// with `totalPages` pages.
class SearchTest : public ServiceTest {
  protected:
    static constexpr const char* kSearchPath = "/api/users/search";

    void SetUp() override {
        ServiceTest::SetUp();
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        ModeUser owner;
        owner.uid = QStringLiteral("1001");
        owner.sid = QStringLiteral("sid-1001");
        owner.password = QStringLiteral("pw");
        UsersManager::share().setUserOwner(owner);
        UsersManager::share().setCanLoccation(true);
        AppDataHelper::share().dictRingData.clear();
        NotifyManager::share().resetState();
        Show::clearShown();
        ProgressOverlay::clearEvents();
        location = std::make_shared<platform::FakeLocationProvider>(
            platform::LocationAuthorization::AuthorizedAlways);
        platform::LocationProvider::setFactory([this] { return location; });
        auto& registry = platform::StoryboardRegistry::shared();
        registry.reset();
        DiscoveryScreens::registerScreens();
        OptionsPanelView2::registerNib();
        TopViewCell::registerNib();
        registry.registerScreenNib(QStringLiteral("UserDetails2"),
                                   [] { return std::make_shared<ProfileScreen>(); });
        service().answerWith(QStringLiteral("GET"), QString::fromLatin1(kSearchPath),
                             [this](const standin::RecordedRequest& request) {
                                 if (failNext.exchange(false)) {
                                     return standin::Reply::hungUp();
                                 }
                                 standin::Reply reply = standin::Reply::json(
                                     pageJson(request.param(QStringLiteral("page")).toInt()));
                                 reply.delayMs = holdNextMs.exchange(0);
                                 return reply;
                             });
    }

    void TearDown() override {
        driver.reset();
        screen.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::LocationProvider::resetFactory();
        platform::Application::shared().reset();
        testing_support::spin(50);
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    QByteArray pageJson(int page) const {
        QJsonArray list;
        for (int i = 0; i < perPage; ++i) {
            // The first `repeated` members of a page after the first are the
            // last of the page before, as when the list moved between them.
            const int uid = page > 1 && i < repeated ? (page - 1) * 100 + perPage - repeated + i
                                                     : page * 100 + i;
            list.append(QJsonObject{{"uid", QString::number(uid)},
                                    {"nickname", QStringLiteral("会员%1").arg(uid)},
                                    {"small_avatar", "/avatars/1.png"},
                                    {"age", 25},
                                    {"height", 165},
                                    {"income", "5000-10000"}});
        }
        QJsonObject answer{{"error", 0},           {"total_pages", totalPages},
                           {"current_page", page}, {"per_page", 60},
                           {"list", list},         {"can_search_online", canSearchOnline}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }

    // The search screen as the root of a navigation stack on the window;
    // its first page has arrived.
    void showSearch() {
        screen = std::make_shared<Search>();
        nav = std::make_shared<platform::NavigationController>(screen);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(&delegate, nav));
        ASSERT_TRUE(settle([&] { return screen->currentPage() == 1; }));
    }

    // A pull on the list, as the member's finger starts it.
    void pull() {
        screen->tableView()->refreshControl()->beginRefreshing();
        screen->insertRowAtTop();
    }

    // Moves the virtual clock in small steps, letting answers arrive, until
    // `done` holds.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }

    QList<standin::RecordedRequest> searches() {
        QList<standin::RecordedRequest> found;
        for (const auto& request : service().requests()) {
            if (request.path == QLatin1String(kSearchPath)) {
                found.append(request);
            }
        }
        return found;
    }
    QList<int> pagesAsked() {
        QList<int> pages;
        for (const auto& request : searches()) {
            pages.append(request.param(QStringLiteral("page")).toInt());
        }
        return pages;
    }
    static QStringList toastTexts() { return testing_support::toastTexts(); }

    // The next search request gets no answer (the connection is closed).
    std::atomic<bool> failNext{false};
    std::atomic<int> holdNextMs{0};  // the next answer is held back this long
    int perPage = 3;
    int repeated = 0;
    int totalPages = 3;
    bool canSearchOnline = false;
    std::shared_ptr<platform::FakeLocationProvider> location;
    std::shared_ptr<Search> screen;
    std::shared_ptr<platform::NavigationController> nav;
    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
