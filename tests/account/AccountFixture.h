#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/NotifyManager.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Platform/Views/TextField.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/SLResultSet.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Account/AccountScreens.h"
#include "ViewControllers/Account/UserLogin.h"
#include "ViewControllers/Discovery/PKNormal.h"
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"

// A screen another feature owns, made by the name the router asked for.
class OtherScreen : public platform::ViewController, public UpdateAvatarRouteTarget {
  public:
    explicit OtherScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    void set_isRegister(bool value) override { isRegister = value; }
    QString madeAs;
    bool isRegister = false;
};

// The account screens over a fresh session, store and stand-in service, on a
// driven window of 320×568 points. The screens of other features the account
// screens open (sign-in, the tab frame, the avatar step) are OtherScreens,
// unless the test walks to the end of the sign-up road (withRoadEnd).
class AccountTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        NotifyManager::share().reset();
        LocationManager::share().manager.reset();
        Show::clearShown();
        ProgressOverlay::clearEvents();
        AppManager::share().setIsLogined(false);
        AppManager::share().setDelegateHooks(
            {.initMainBoard = [](platform::ViewController&) {}, .setDirectLogining = {}});
        AppManager::share().setDirectLoginingSource([this] { return directLogining; });
        auto& registry = platform::StoryboardRegistry::shared();
        registry.reset();
        AccountScreens::registerScreens();
        const auto other = [&registry](const char* storyboard, const char* identifier) {
            const QString name =
                QStringLiteral("%1/%2").arg(QLatin1String(storyboard), QLatin1String(identifier));
            registry.registerScene(QLatin1String(storyboard), QLatin1String(identifier),
                                   [name] { return std::make_shared<OtherScreen>(name); });
        };
        other("Login", "UserLogin");
        other("YFLogin", "UserLogin");
        if (withRoadEnd) {
            UserCenterUpdateAvatar::registerNib();
            PKNormal::registerNib();
            MainFrameScenes::registerScenes();
            return;
        }
        registry.registerInitialScene(QStringLiteral("YFMain"), [] {
            return std::make_shared<OtherScreen>(QStringLiteral("YFMain"));
        });
        registry.registerScreenNib(QStringLiteral("UserCenterUpdateAvatar"), [] {
            return std::make_shared<OtherScreen>(QStringLiteral("UserCenterUpdateAvatar"));
        });
    }

    void TearDown() override {
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        AppManager::share().setDelegateHooks({});
        AppManager::share().setDirectLoginingSource({});
        AppManager::share().setIsLogined(false);
        platform::Application::shared().reset();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Starts the app from the main storyboard's first scene.
    void launch(const QSize& screen = QSize(320, 568)) {
        platform::DeviceInfo::setScreenSize(screen);
        if (driver) {
            driver.reset();
            platform::Application::shared().reset();
        }
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(screen));
        ASSERT_TRUE(driver->start(&delegate));
    }

    // Starts the app with `screen` as the root of a navigation stack.
    void show(platform::ViewController::Ptr screen) {
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(
            &delegate, std::make_shared<platform::NavigationController>(std::move(screen))));
    }

    platform::ViewController* rootScreen() const {
        return driver->keyWindow().rootViewController();
    }
    platform::NavigationController* nav() const {
        return dynamic_cast<platform::NavigationController*>(rootScreen());
    }
    platform::ViewController* top() const { return nav() ? nav()->topViewController() : nullptr; }
    // The name of the other feature's screen on top of the stack (or the
    // window's root), "" when the top is an account screen.
    QString otherOnTop() const {
        if (auto* root = dynamic_cast<OtherScreen*>(rootScreen())) {
            return root->madeAs;
        }
        auto* screen = dynamic_cast<OtherScreen*>(top());
        return screen ? screen->madeAs : QString();
    }

    // Moves the virtual clock in small steps, letting answers arrive, until
    // `done` holds.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    // Lets answers arrive without moving the clock.
    bool settleNow(const std::function<bool()>& done) {
        return testing_support::waitUntil([&] {
            driver->advance(0);
            return done();
        });
    }

    static QStringList toastTexts() { return testing_support::toastTexts(); }

    // The account switch: the sign-in screen pushed on the stack, another
    // member signed in there with `password`, the answer carrying `sid`.
    void signInAnother(const QString& uid, const QString& password, const QString& sid) {
        auto login = std::make_shared<UserLogin>();
        nav()->pushViewController(login, false);
        driver->advance(0.5);
        login->textFieldUid()->setText(uid);
        login->textPassword()->setText(password);
        service().answer(
            QStringLiteral("POST"), QStringLiteral("/api/users/login"),
            standin::Reply::json(
                QStringLiteral(R"({"error":0,"uid":"%1","sid":"%2"})").arg(uid, sid).toUtf8()));
        ASSERT_TRUE(driver->tap(QStringLiteral("login.signIn")));
        ASSERT_TRUE(settleNow([&] { return UsersManager::share().getSid() == sid; }));
        driver->advance(0.5);
    }

    bool directLogining = false;
    // Set before SetUp: the avatar step, the daily recommendations and the
    // tab frame are the real screens instead of OtherScreens.
    bool withRoadEnd = false;
    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};

// The saved accounts and the newest saved login, with their secrets.
inline QList<ModeUser> savedAccounts() {
    std::optional<QList<ModeUser>> accounts;
    SLStoreUtil::getUsers([&](QList<ModeUser> users) { accounts = std::move(users); });
    EXPECT_TRUE(testing_support::waitUntil([&] { return accounts.has_value(); }));
    return accounts.value_or(QList<ModeUser>());
}
inline ModeUserLogined newestLogin() {
    std::optional<ModeUserLogined> saved;
    SLStoreUtil::getLastLogined([&](ModeUserLogined login) { saved = std::move(login); });
    EXPECT_TRUE(testing_support::waitUntil([&] { return saved.has_value(); }));
    return saved.value_or(ModeUserLogined());
}

// The member `uid` is still the one signed in, with `password` and `sid`,
// and is the newest saved login: an answer for another member changed
// neither.
inline void expectStillSignedIn(const QString& uid, const QString& password, const QString& sid) {
    UsersManager& session = UsersManager::share();
    EXPECT_EQ(session.getUid(), uid);
    EXPECT_EQ(session.getSid(), sid);
    EXPECT_EQ(session.getPassword(), password);
    const ModeUserLogined newest = newestLogin();
    EXPECT_EQ(newest.uid, uid);
    EXPECT_EQ(newest.password, password);
    EXPECT_EQ(newest.sid, sid);
}

// Rows of a store table.
inline int rowCount(const char* table) {
    SLResultSet rows = SLStoreUtil::executeQuery2(
        QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    return rows.next() ? rows.intForColumn(0) : -1;
}
