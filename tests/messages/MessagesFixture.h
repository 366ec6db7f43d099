/*
 * Sets up a known process-wide state for the conversation-screen tests and takes it down again.
 * SetUp replaces the screen size, the bundle id, the credential store, the local store, the
 * signed-in owner, the shown toasts and the screen registry. TearDown undoes these so that state
 * does not carry from one test to the next. The registry maps the names the router asks for to
 * OtherScreen objects, which record the name they were made under and the values routed to them.
 * show() starts a ScreenDriver around a navigation stack rooted at the screen under test, and
 * nav(), otherOnTop() and settle() need a started driver.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "App/RouteTargets.h"
#include "Core/AppConfig.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"
#include "Util/DateClock.h"
#include "ViewControllers/Messages/MessagesScreens.h"

// A screen of another feature, made by the name the router asked for.
class OtherScreen : public platform::ViewController,
                    public FollowersMeRouteTarget,
                    public VoiceGreetingRouteTarget {
  public:
    // madeAs keeps the name the registry factory was asked for, so a test can tell which feature
    // the router opened.
    explicit OtherScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    void set_followers_num(int count) override { followers = count; }
    void setPushType(int type) override { pushType = type; }
    QString madeAs;
    // Both counters start at -1, meaning the router never set them; the count row's tap routes
    // followers_num through set_followers_num.
    int followers = -1;
    int pushType = -1;
};

// The conversation screens over a fresh session, store and stand-in
// service, on a driven window of 320×568 points, with a signed-in member.
// The screens of other features they open are OtherScreens.
class MessagesTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Kept so TearDown can put back the screen size that SetUp and show() overwrite.
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        AppConfig::instance().setValue(QStringLiteral("app/bundle_id"),
                                       QLatin1String(AppManager::kThisProduct));
        // The shared credential store becomes an in-memory one for the test; TearDown calls
        // resetShared to undo it.
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        // The user state is reset and then given a fixed owner, so every test runs as the same
        // signed-in member.
        UsersManager::share().resetState();
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("sid-880001");
        member.avatar = QStringLiteral("/avatars/9.png");
        UsersManager::share().setUserOwner(member);
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        // Reset first so factories from an earlier test are gone; the names registered after
        // MessagesScreens resolve to OtherScreen.
        registry.reset();
        UserDetailBottomView::registerNib();
        MessagesScreens::registerScreens();
        registry.registerScreenClass(QStringLiteral("MessagerViewController"), [] {
            return std::make_shared<OtherScreen>(QStringLiteral("MessagerViewController"));
        });
        // Each nib name gets its own factory; the lambda copies name because the loop variable
        // ends with each pass.
        for (const char* nib : {"UserDetails2", "FollowersMe", "MobileAuth", "PKNormal"}) {
            const QString name = QLatin1String(nib);
            registry.registerScreenNib(name,
                                       [name] { return std::make_shared<OtherScreen>(name); });
        }
        registry.registerScene(QStringLiteral("YFMain"), QStringLiteral("UserUpdate"), [] {
            return std::make_shared<OtherScreen>(QStringLiteral("YFMain/UserUpdate"));
        });
    }

    void TearDown() override {
        // The keyboard goes down while the driver still exists, since dropKeyboard advances it;
        // the driver then goes before the registry and Application state it was started with.
        dropKeyboard();
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        UsersManager::share().resetState();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        DateClock::reset();
        ServiceTest::TearDown();
    }

    // The keyboard is one for the process: a test leaves it down.
    void dropKeyboard() {
        if (platform::View* input = platform::View::firstResponder()) {
            input->resignFirstResponder();
        }
        if (platform::Keyboard::instance().isVisible()) {
            platform::Keyboard::instance().inputDidResignFirstResponder();
        }
        if (driver) {
            // Half a second on the driven clock lets the resign take effect before the next test.
            driver->advance(0.5);
        }
    }

    // Starts the app with `screen` as the root of a navigation stack.
    void show(platform::ViewController::Ptr screen, const QSize& size = QSize(320, 568)) {
        // The device size is set before the driver is made so screens built under it read the same
        // size; TearDown restores the saved one.
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        auto nav = std::make_shared<platform::NavigationController>(std::move(screen));
        // A failed start only leaves show(); the calling test keeps running.
        ASSERT_TRUE(driver->start(&delegate, nav));
    }

    platform::NavigationController* nav() const {
        // Needs a started driver; null when the window's root is not a navigation controller.
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    // The other feature's screen on top of the stack, "" when there is none.
    QString otherOnTop() const {
        auto* screen = dynamic_cast<OtherScreen*>(nav() ? nav()->topViewController() : nullptr);
        return screen ? screen->madeAs : QString();
    }

    // Lets answers arrive, moving the clock a little, until `done` holds.
    bool settle(const std::function<bool()>& done) {
        // Each poll moves the driven clock 0.02 seconds before checking done; the result is false
        // when waitUntil gives up.
        return testing_support::waitUntil([&] {
            driver->advance(0.02);
            return done();
        });
    }

    static QStringList toastTexts() { return testing_support::toastTexts(); }

    // Owned by the fixture; tests that loop over cases reset it between cases, and TearDown resets
    // the last.
    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
