#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "App/RouteTargets.h"
#include "DemoData.h"
#include "Models/ModeUser.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumScreens.h"

// The photo pager as the router makes it: it keeps what it was given.
class PagerStandIn : public platform::ViewController, public PhotoPagerRouteTarget {
  public:
    void setPhotos(const QList<PagerPhoto>& value) override { photos = value; }
    void setOptions(const PhotoPagerOptions& value) override { options = value; }
    void setCurrentPhotoIndex(quint64 value) override { index = value; }
    QList<PagerPhoto> photos;
    PhotoPagerOptions options;
    std::optional<quint64> index;
};

// The album screens over a fresh session, store and stand-in service, on a
// driven window of 320×568 points, with the demo data's pictures.
// "AlbumPhotoPager" is a PagerStandIn.
class AlbumTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The demo's generated pictures (the tests answer their own calls).
        standin::installDemoData(service());
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        registry.reset();
        AlbumScreens::registerAlbumScreens();
        registry.registerScreenClass(QStringLiteral("AlbumPhotoPager"),
                                     [] { return std::make_shared<PagerStandIn>(); });
        platform::ImagePickerController::setSimulatedDevices(
            platform::ImagePickerController::Devices{false, false, true});
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("sid-album");
        UsersManager::share().setUserOwner(member);
    }

    void TearDown() override {
        driver.reset();
        platform::ImagePickerController::setSimulatedDevices(std::nullopt);
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Starts the app with `screen` as the root of a navigation stack.
    void show(platform::ViewController::Ptr screen) {
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(
            &delegate, std::make_shared<platform::NavigationController>(std::move(screen))));
    }

    platform::NavigationController* nav() const {
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    PagerStandIn* pagerOnTop() const {
        return nav() ? dynamic_cast<PagerStandIn*>(nav()->topViewController()) : nullptr;
    }

    // Moves the virtual clock in small steps, letting answers arrive, until
    // `done` holds.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }

    static QStringList toastTexts() { return testing_support::toastTexts(); }

    // An album photo in the server's form; a negative state leaves
    // image_auth out.
    static QString photoJson(const QString& id, int state = 1) {
        QString json =
            QStringLiteral(R"({"id":"%1","small":"/avatars/%1.png","big":"/avatars/%1.png")")
                .arg(id);
        if (state >= 0) {
            json += QStringLiteral(R"(,"image_auth":%1)").arg(state);
        }
        return json + QLatin1Char('}');
    }
    // A list answer ("albums" for GET /api/albums and the own profile).
    static QByteArray albumAnswer(const QStringList& ids, const QString& extra = QString()) {
        QStringList photos;
        for (const QString& id : ids) {
            photos.append(photoJson(id));
        }
        return QStringLiteral(R"({"error":0,%1"albums":[%2]})")
            .arg(extra, photos.join(QLatin1Char(',')))
            .toUtf8();
    }

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
