#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "App/AppManager.h"
#include "App/RouteTargets.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/AreaPicker/AreaPickerView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Tab5/ViewCloseDelegate.h"

// A screen of another feature that an editor opens, made by its name.
class OtherEditorScreen : public platform::ViewController, public VoiceGreetingRouteTarget {
  public:
    explicit OtherEditorScreen(QString madeAs) : madeAs(std::move(madeAs)) {}
    void setPushType(int type) override { pushType = type; }
    QString madeAs;
    int pushType = -1;
};

// Counts what an editor reports.
struct RecordingCloseDelegate : ViewCloseDelegate {
    void onUploadAvatarFinished() override { ++avatarFinished; }
    void onUpdateNickNameFinished() override { ++nickNameFinished; }
    void onUpdateMonologueFinished() override { ++monologueFinished; }
    int avatarFinished = 0;
    int nickNameFinished = 0;
    int monologueFinished = 0;
};

// The own-profile editors over a fresh session, store and stand-in service
// on a driven window of 320×568 points. The daily recommendations and the
// voice greeting recorder are OtherEditorScreens.
class EditorTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        registry.reset();
        registry.registerScreenNib(QStringLiteral("PKNormal"), [] {
            return std::make_shared<OtherEditorScreen>(QStringLiteral("PKNormal"));
        });
        registry.registerScreenClass(QStringLiteral("RecordVoiceViewController"), [] {
            return std::make_shared<OtherEditorScreen>(QStringLiteral("RecordVoiceViewController"));
        });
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

    // Makes a member of `sex` (1 a man, 0 a woman) the signed-in member.
    static ModeUser signIn(int sex = 1, int avatarAuth = 1) {
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("demo-session-880001");
        member.nickname = QStringLiteral("小雨");
        member.birthday = QString();
        member.monologue = QString();
        member.sex = sex;
        member.avatar_auth = avatarAuth;
        member.avatar = QStringLiteral("/avatars/3.png");
        UsersManager::share().setUserOwner(member);
        return member;
    }

    // Shows `screen` as the root of a navigation stack.
    void show(platform::ViewController::Ptr screen, const QSize& size = QSize(320, 568)) {
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        ASSERT_TRUE(driver->start(
            &delegate, std::make_shared<platform::NavigationController>(std::move(screen))));
        driver->advance(0.5);
    }

    platform::NavigationController* nav() const {
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    platform::ViewController* top() const { return nav() ? nav()->topViewController() : nullptr; }
    QString otherOnTop() const {
        auto* screen = dynamic_cast<OtherEditorScreen*>(top());
        return screen ? screen->madeAs : QString();
    }

    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }

    void savePng(const QString& name) { driver->savePng(testing_support::outputPath(name)); }

    // Turns the picker's wheels to the province and city at these indexes of
    // the bundle's city list and confirms; answers "province-city".
    QString pickArea(AreaPickerView& picker, int province, int city) {
        const auto& area = AreaPickerView::areas().at(province);
        picker.wheels().selectRow(province, 0, false);
        picker.wheels().reloadComponent(1);
        picker.wheels().selectRow(city, 1, false);
        EXPECT_TRUE(driver->tap(QStringLiteral("area.ok")));
        return area.name + QLatin1Char('-') + area.cities.at(city);
    }

    // The value sent under `key` by the last profile save, or none when the
    // key was not sent.
    std::optional<QString> sentByLastSave(const QString& key) {
        for (const auto& [name, value] : lastRequestTo(QStringLiteral("/api/users/update")).form) {
            if (name == key) {
                return value;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
