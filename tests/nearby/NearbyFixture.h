/*
 * Shared setup for the nearby-screen tests: a JSON radar answer builder, a cycling random source
 * and a NearbyTest base that puts fakes behind the app's global services. SetUp installs an
 * in-memory credential store, opens the store, signs in a fixed member and clears ring data and
 * any kept location manager. It also routes each new location provider and the system sounds
 * through fakes that tests can read. Tests then call show() to start a ScreenDriver, move its
 * clock with advance(), and use settleNow() to let network answers land without time passing.
 * TearDown resets those globals and restores the screen size saved in SetUp.
 */
#pragma once

#include <gtest/gtest.h>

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
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Services/FakeSystemSounds.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "Store/SLStoreUtil.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Nearby/NearbyScreens.h"

namespace nearby_test {

// Paths that tests register answers for with service().answer and count with requestsTo.
inline const QString kRadar = QStringLiteral("/api/users/radar");
inline const QString kShake = QStringLiteral("/api/users/shake");
inline const QString kRing = QStringLiteral("/api/messages/ring");

// A radar answer of `count` members with uids "m1"… in list order.
inline QByteArray radarAnswer(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        // Member i gets age 20 + i and distance "ikm", so in radarAnswer(12) m12 is 32 with
        // "12km", which the radar popup later shows. A count of 0 gives an empty list.
        list.append(QJsonObject{{"uid", QStringLiteral("m%1").arg(i)},
                                {"age", 20 + i},
                                {"province", QStringLiteral("上海")},
                                {"distance", QStringLiteral("%1km").arg(i)},
                                {"small_avatar", QStringLiteral("/avatars/%1.png").arg(i)},
                                {"big_avatar", QStringLiteral("/avatars/%1.png").arg(i)}});
    }
    // Wrapped with error 0, the same envelope the shake answers use.
    return QJsonDocument(QJsonObject{{"error", 0}, {"list", list}}).toJson(QJsonDocument::Compact);
}

// Random numbers from a fixed list, round and round.
inline std::function<quint32()> sequence(QList<quint32> values) {
    // The position lives behind a shared_ptr so the non-mutable lambda can still advance it and
    // copies of the function share one position. For example, sequence({0, 5}) yields 0, 5, 0, 5
    // and so on.
    auto index = std::make_shared<qsizetype>(0);
    return [values, index] { return values[(*index)++ % values.size()]; };
}

}  // namespace nearby_test

// The nearby screens over a signed-in member, a fresh store, the stand-in
// service, a location manager and system sounds that tests drive, on a
// driven window.
class NearbyTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Saved before any show() changes it, so TearDown can put it back.
        savedScreen_ = platform::DeviceInfo::screenSize();
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::initialize();
        UsersManager::share().resetState();
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("demo-session");
        member.avatar = QStringLiteral("/avatars/9.png");
        UsersManager::share().setUserOwner(member);
        AppDataHelper::share().dictRingData.clear();
        // Drops a location manager kept from an earlier test so the screens here do not reuse it.
        LocationManager::share().manager.reset();
        // The factory reads status and servicesEnabled when a provider is made. A test must
        // therefore set them before the screen creates its provider, because later changes do not
        // reach fakes already made. Each fake is appended to locations in creation order.
        platform::LocationProvider::setFactory([this] {
            auto made = std::make_shared<platform::FakeLocationProvider>(status);
            made->setServicesEnabled(servicesEnabled);
            locations.push_back(made);
            return made;
        });
        sounds = std::make_shared<platform::FakeSystemSounds>();
        // Shared so tests can read vibrations() and playedNames() from the same object the screens
        // use.
        platform::SystemSounds::setShared(sounds);
        Show::clearShown();
        auto& registry = platform::StoryboardRegistry::shared();
        // Cleared before the nearby screens register, so storyboard lookups in a test see this
        // test's registrations.
        registry.reset();
        NearbyScreens::registerScreens();
    }

    void TearDown() override {
        // The driver and its window go first, before the application and registries it was started
        // over are reset.
        driver.reset();
        platform::Application::shared().reset();
        platform::StoryboardRegistry::shared().reset();
        platform::LocationProvider::resetFactory();
        platform::SystemSounds::resetShared();
        // Some tests turn these flags on, and resetting them here keeps them from reaching the
        // next test.
        UsersManager::share().setConfirm(false);
        UsersManager::share().setCanLoccation(false);
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Starts the app with `screen` at the root of a navigation stack.
    void show(platform::ViewController::Ptr screen, const QSize& size = QSize(320, 568)) {
        // Set before the driver starts so screens laid out at start see the same size as the
        // window.
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        ASSERT_TRUE(driver->start(
            &delegate, std::make_shared<platform::NavigationController>(std::move(screen))));
    }

    // Lets answers arrive without moving the clock.
    bool settleNow(const std::function<bool()>& done) {
        return testing_support::waitUntil([&] {
            // advance(0) runs work that is already due without moving the clock, so timed
            // placement and reveals stay put while replies arrive.
            driver->advance(0);
            return done();
        });
    }
    static QStringList toastTexts() { return testing_support::toastTexts(); }

    // What every location manager made from now on reports.
    platform::LocationAuthorization status = platform::LocationAuthorization::AuthorizedAlways;
    // Read by the provider factory at creation time, as is status above.
    bool servicesEnabled = true;
    std::vector<std::shared_ptr<platform::FakeLocationProvider>> locations;
    std::shared_ptr<platform::FakeSystemSounds> sounds;
    std::unique_ptr<platform::ScreenDriver> driver;
    // Passed by address to driver->start, and outlives the driver because TearDown resets the
    // driver first.
    platform::ApplicationDelegate delegate;

  private:
    QSize savedScreen_;
};
