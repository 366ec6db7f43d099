#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "App/RouteTargets.h"
#include "Core/AppConfig.h"
#include "Platform/Core/Application.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"

// A screen that remembers the name it was made by and everything the router
// set on it.
class MadeScreen : public platform::ViewController,
                   public ReportRouteTarget,
                   public VoiceGreetingRouteTarget,
                   public UpdateAvatarRouteTarget,
                   public FollowersMeRouteTarget,
                   public PhotoPagerRouteTarget {
  public:
    explicit MadeScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    void viewWillAppear(bool animated) override { appearedAnimated = animated; }
    void set_uid(const QString& value) override { uid = value; }
    void setPushType(int value) override { pushType = value; }
    void set_isRegister(bool value) override { isRegister = value; }
    void set_followers_num(int value) override { followers = value; }
    void setPhotos(const QList<PagerPhoto>& value) override { photos = value; }
    void setOptions(const PhotoPagerOptions& value) override { options = value; }
    void setCurrentPhotoIndex(quint64 value) override { index = value; }

    QString madeAs;
    std::optional<bool> appearedAnimated;
    QString uid;
    int pushType = -1;
    bool isRegister = false;
    int followers = -1;
    QList<PagerPhoto> photos;
    PhotoPagerOptions options;
    quint64 index = 99;
};

// The app on a driven window: a navigation stack as the root, a signed-in
// session over the test's own store, the stand-in service, and every screen
// the router names registered as a MadeScreen ("nib:…", "scene:…/…",
// "class:…", "initial:…").
class RouterTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        platform::StoryboardRegistry::shared().reset();
        AppManager::share().setDelegateHooks({});
        AppManager::share().setLinkRouter({});
        AppManager::share().setIsLogined(false);
        root = std::make_shared<platform::ViewController>();
        nav = std::make_shared<platform::NavigationController>(root);
        ASSERT_TRUE(driver.start(&delegate, nav));
    }
    void TearDown() override {
        platform::StoryboardRegistry::shared().reset();
        AppManager::share().setDelegateHooks({});
        AppManager::share().setLinkRouter({});
        platform::Application::shared().reset();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        ServiceTest::TearDown();
    }

    static void registerEverything();
    static void useBundle(const char* bundle) {
        AppConfig::instance().setValue(QStringLiteral("app/bundle_id"), QLatin1String(bundle));
    }

    // The screen on top of the stack, when the router pushed one.
    MadeScreen* top() const { return dynamic_cast<MadeScreen*>(nav->topViewController()); }
    void backToRoot() {
        driver.advance(1.0);
        nav->popToRootViewController(false);
    }
    // Moves the clock and lets Qt's events run until `done` holds.
    bool settle(const std::function<bool()>& done) {
        return testing_support::waitUntil([&] {
            driver.advance(0.05);
            return done();
        });
    }

    platform::ScreenDriver driver;
    platform::ApplicationDelegate delegate;
    platform::ViewController::Ptr root;
    std::shared_ptr<platform::NavigationController> nav;
};
