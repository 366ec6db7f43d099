#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "Models/ModeUser.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/TouchDispatcher.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Discovery/DiscoveryScreens.h"

// A screen of another feature, made by the name the router asked for.
class OpenedScreen : public platform::ViewController {
  public:
    explicit OpenedScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    QString madeAs;
};

// The discovery card screens over a fresh session and store, with the
// stand-in service answering the destiny list: page p holds `perPage`
// members (60 unless a test sets it) numbered 1…, uid p × 1000 + n,
// nickname "会员n". The member signed in is 880001. The profile and the
// shake screen are OpenedScreens.
class DiscoveryTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        ModeUser owner;
        owner.uid = QStringLiteral("880001");
        owner.sid = QStringLiteral("session");
        UsersManager::share().setUserOwner(owner);
        AppDataHelper::share().dictRingData.clear();  // today's greetings of earlier tests
        LocationManager::share().manager.reset();
        Show::clearShown();
        ProgressOverlay::clearEvents();
        platform::UserDefaults::standard().removeObjectForKey(QStringLiteral("yaoyiyao"));
        auto& registry = platform::StoryboardRegistry::shared();
        registry.reset();
        DiscoveryScreens::registerScreens();
        registry.registerScreenNib(QStringLiteral("UserDetails2"), [] {
            return std::make_shared<OpenedScreen>(QStringLiteral("UserDetails2"));
        });
        registry.registerScreenNib(QStringLiteral("Shake"), [] {
            return std::make_shared<OpenedScreen>(QStringLiteral("Shake"));
        });
        service().answerWith(
            QStringLiteral("GET"), QStringLiteral("/api/users"),
            [this](const standin::RecordedRequest& request) {
                return standin::Reply::json(page(request.param(QStringLiteral("page")).toInt()));
            });
        service().answer(QStringLiteral("GET"), QStringLiteral("/avatar.png"),
                         standin::Reply::text(avatarPng(), QStringLiteral("image/png")));
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/messages/ring"),
                         standin::Reply::json("{\"error\":0}"));
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/privacy"),
                         standin::Reply::json("{\"error\":0,\"allow_location\":true}"));
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/radar_confirm"),
                         standin::Reply::json("{\"error\":0,\"confirm\":true}"));
        service().answer(QStringLiteral("*"), QStringLiteral("/api/users/location"),
                         standin::Reply::json("{\"error\":0}"));
    }

    void TearDown() override {
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        UsersManager::share().resetState();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    static QByteArray avatarPng() {
        return testing_support::solidPng(QSize(120, 150), QColor(0xDF, 0x21, 0x4F));
    }

    QByteArray page(int number) {
        QJsonArray list;
        for (int n = 1; n <= perPage; ++n) {
            // The last `repeatedFromPageBefore` members are the first ones of
            // the page before.
            const int repeated = n - (perPage - repeatedFromPageBefore);
            const int uid =
                number > 1 && repeated > 0 ? (number - 1) * 1000 + repeated : number * 1000 + n;
            QJsonObject member{
                {QStringLiteral("uid"), QString::number(uid)},
                {QStringLiteral("nickname"), QStringLiteral("会员%1").arg(n)},
                {QStringLiteral("age"), 20 + n % 10},
                {QStringLiteral("height"), 160 + n % 20},
                {QStringLiteral("province"), QStringLiteral("北京")},
                {QStringLiteral("total_albums"), n % 7},
            };
            if (distances) {
                member.insert(QStringLiteral("distance"), QStringLiteral("%1km").arg(n));
            }
            if (withAvatars) {
                member.insert(QStringLiteral("big_avatar"),
                              service().baseUrl() + QStringLiteral("/avatar.png"));
            }
            list.append(member);
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("error"), 0},
                                         {QStringLiteral("current_page"), number},
                                         {QStringLiteral("list"), list}})
            .toJson(QJsonDocument::Compact);
    }

    // Starts the app with the screen as the root of a navigation stack and
    // waits for the first page.
    void show(platform::ViewController::Ptr screen, const QSize& size = QSize(320, 568)) {
        platform::DeviceInfo::setScreenSize(size);
        nav = std::make_shared<platform::NavigationController>(std::move(screen));
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        ASSERT_TRUE(driver->start(&delegate, nav));
        driver->advance(0.5);
    }

    int requestsTo(const QString& path, const QString& method = QString()) {
        int count = 0;
        for (const auto& request : service().requests()) {
            count += request.path == path && (method.isEmpty() || request.method == method) ? 1 : 0;
        }
        return count;
    }
    QStringList pagesAsked() {
        QStringList pages;
        for (const auto& request : service().requests()) {
            if (request.path == QLatin1String("/api/users")) {
                pages << request.param(QStringLiteral("page"));
            }
        }
        return pages;
    }
    QStringList greeted() {
        QStringList uids;
        for (const auto& request : service().requests()) {
            if (request.path == QLatin1String("/api/messages/ring")) {
                uids << request.param(QStringLiteral("uid"));
            }
        }
        return uids;
    }
    QString topName() const {
        auto* opened = dynamic_cast<OpenedScreen*>(nav->topViewController());
        return opened ? opened->madeAs : QString();
    }

    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    // Lets answers that are due arrive, moving the clock a little.
    void letAnswersIn() {
        testing_support::spin(30);
        driver->advance(0.05);
        EXPECT_TRUE(testing_support::letAnswersArrive(30));
        driver->advance(0.05);
    }

    // One finger, driven by hand: down, moves (each a little later) and up.
    platform::TouchDispatcher& touches() { return driver->keyWindow().window().touchDispatcher(); }
    void press(const QPointF& at) { touches().began(7, at); }
    void moveFinger(const QPointF& to, double after = 0.05) {
        driver->advance(after);
        touches().moved(7, to);
    }
    // Rests before lifting, so nothing coasts.
    void lift(const QPointF& at, double rest = 0.2) {
        driver->advance(rest);
        touches().ended(7, at);
    }

    int perPage = 60;
    // How many members a page repeats of the page before (the list moved on
    // the server between the two).
    int repeatedFromPageBefore = 0;
    // Members with a big avatar (a picture the service serves); without,
    // cards show their placeholders and no picture is fetched.
    bool withAvatars = false;
    // Members with a distance ("<n>km").
    bool distances = true;
    std::unique_ptr<platform::ScreenDriver> driver;
    std::shared_ptr<platform::NavigationController> nav;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
