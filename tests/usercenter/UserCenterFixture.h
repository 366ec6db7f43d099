/*
 * Builds the shared gtest fixture for the user centre's screen tests. SetUp puts the device screen
 * at 320×568, swaps in an in-memory credential store and opens the store. It also clears the
 * session and shown toasts, and registers the Tab5 screens plus an OtherScreen factory for each
 * nib, class and scene name the centre can route to. A test signs a member in with signIn, starts
 * a ScreenDriver with show or showRoot, and moves the virtual clock with settle or
 * driver->advance. It then inspects the navigation top, the recorded requests, the toasts and the
 * usage events read back from the stats SDK's report file. TearDown drops the driver first and
 * restores the saved screen size just before the base fixture's TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

#include "App/AppManager.h"
#include "App/RouteTargets.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Tab5/Tab5Screens.h"

// A screen another feature owns, made by the name the router asked for.
class OtherScreen : public platform::ViewController, public VoiceGreetingRouteTarget {
  public:
    // madeAs keeps the registry name whose factory built this screen, so a test can compare the
    // top of the stack with the route it expected.
    explicit OtherScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    // pushType stays -1 unless the router calls this hook, so a test can tell whether a push type
    // was passed at all.
    void setPushType(int type) override { pushType = type; }
    QString madeAs;
    int pushType = -1;
};

// The user centre's screens over a fresh session, store and stand-in
// service, on a driven window of 320×568 points; the screens of other
// features they open are OtherScreens named after what the router asked for.
class UserCenterTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // DeviceInfo is process-wide, so the size in force before the test is kept here and put
        // back in TearDown.
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        // Each test gets a fresh in-memory credential store, so a member signed in by one test
        // cannot carry over to the next.
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        // The registry is shared, so it is emptied before the Tab5 screens and the OtherScreen
        // factories are registered again.
        registry.reset();
        Tab5Screens::registerScreens();
        for (const char* nib :
             {"Credit", "Identity", "MobileAuth", "UserDetails2", "ChangePassword",
              "MyGiftListViewController", "ZDResetQuestionController"}) {
            // The name is copied into the lambda, so each factory keeps its own name after the
            // loop moves on.
            const QString name = QLatin1String(nib);
            registry.registerScreenNib(name,
                                       [name] { return std::make_shared<OtherScreen>(name); });
        }
        for (const char* cls :
             {"UserRequirement", "AlbumViewController", "RecordVoiceViewController"}) {
            const QString name = QLatin1String(cls);
            registry.registerScreenClass(name,
                                         [name] { return std::make_shared<OtherScreen>(name); });
        }
        // The profile editor is reached as the "UserUpdate" scene of the "YFMain" storyboard, so
        // it is registered as a scene and not as a nib or class.
        registry.registerScene(QStringLiteral("YFMain"), QStringLiteral("UserUpdate"), [] {
            return std::make_shared<OtherScreen>(QStringLiteral("UserUpdate"));
        });
        // The SDK is reset and its report file deleted before start, so events() reads only what
        // this test reports.
        platform::UsageStatsSdk::shared().reset();
        QFile::remove(platform::UsageStatsSdk::shared().reportPath());
        platform::UsageStatsSdk::shared().start(QStringLiteral("0123456789abcdef01234567"), 0,
                                                QStringLiteral("test"));
    }

    void TearDown() override {
        // The driver goes first, before the application, registry and store it used are reset.
        driver.reset();
        platform::UsageStatsSdk::shared().reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Signs a member in with a record of its own.
    static void signIn(const std::function<void(ModeUser&)>& edit = {}) {
        // The default member has uid 880001, matching the uid in the profile answers, and
        // avatar_auth 1. edit runs last, so a test can override any of these fields before the
        // member becomes the owner.
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("sid 8/8+1");
        member.avatar_auth = 1;
        if (edit) {
            edit(member);
        }
        UsersManager::share().setUserOwner(member);
    }

    // Starts the app with `screen` as the root of a navigation stack.
    void show(platform::ViewController::Ptr screen, const QSize& size = QSize(320, 568)) {
        // The device size is set before the driver is built, so layout code reads the same size
        // the window gets.
        platform::DeviceInfo::setScreenSize(size);
        dropDriver();
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        // A failed ASSERT in a helper ends only the helper, so the calling test goes on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(driver->start(
            &delegate, std::make_shared<platform::NavigationController>(std::move(screen))));
    }
    // The root is used as given, for tab bars or storyboard frames that bring their own navigation
    // controllers. The size is fixed at 320×568.
    void showRoot(platform::ViewController::Ptr root) {
        dropDriver();
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(&delegate, std::move(root)));
    }

    void dropDriver() {
        // The application is reset only when a driver existed, pairing each reset with a started
        // driver.
        if (driver) {
            driver.reset();
            platform::Application::shared().reset();
        }
    }

    platform::NavigationController* nav() const {
        // Returns null when the root is not a NavigationController, e.g. a tab bar passed to
        // showRoot. A driver must already exist.
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    // The name of the other feature's screen on top of the stack, "" when
    // the top is one of the user centre's.
    QString otherOnTop() const {
        // Also returns empty when the root is not a navigation controller.
        auto* screen = nav() ? dynamic_cast<OtherScreen*>(nav()->topViewController()) : nullptr;
        return screen ? screen->madeAs : QString();
    }
    // Back to the screen at the bottom of the stack.
    void popToRoot() {
        // The pop is not animated, but half a second of virtual time still lets the driver finish
        // laying out the root.
        nav()->popToRootViewController(false);
        driver->advance(0.5);
    }

    QList<standin::RecordedRequest> requestsTo(const QString& path) {
        // Keeps every request whose path matches exactly, in the order the service lists them.
        QList<standin::RecordedRequest> found;
        for (const auto& request : service().requests()) {
            if (request.path == path) {
                found.append(request);
            }
        }
        return found;
    }

    // Moves the virtual clock in small steps, letting answers arrive, until
    // `done` holds.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }

    static QStringList toastTexts() { return testing_support::toastTexts(); }

    // The usage events reported so far, as "number name".
    static QStringList events() {
        QStringList out;
        QFile file(platform::UsageStatsSdk::shared().reportPath());
        // A missing report file yields an empty list and not a failure.
        if (!file.open(QIODevice::ReadOnly)) {
            return out;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            // A blank or malformed line parses to an empty object whose kind is not "event", so it
            // is skipped, e.g. the empty piece after the final newline.
            const QJsonObject report = QJsonDocument::fromJson(line).object();
            if (report.value(QStringLiteral("kind")).toString() == QStringLiteral("event")) {
                // A line {"kind":"event","event":"1002","attributes":{"name":"个人设置"}} becomes
                // "1002 个人设置".
                out.append(report.value(QStringLiteral("event")).toString() + QLatin1Char(' ') +
                           report.value(QStringLiteral("attributes"))
                               .toObject()
                               .value(QStringLiteral("name"))
                               .toString());
            }
        }
        return out;
    }

    // Null until show or showRoot runs.
    std::unique_ptr<platform::ScreenDriver> driver;
    // The driver is started with this delegate's address, so the delegate has to outlive the
    // driver.
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
