// The radar over the map: its pacing, the first fix and the own avatar.
#include "App/MainTabBarController.h"
#include "Core/AppConfig.h"
#include "NearbyFixture.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/MapView.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Nearby/NearByIIII.h"

using namespace nearby_test;

namespace {

// Helpers over NearbyTest's driver and service for opening the radar screen and timing placements.
class MapRadarTest : public NearbyTest {
  protected:
    // Answers the radar request with `members` entries and scripts the random source. It then
    // shows the screen and waits until the one radar request has finished.
    std::shared_ptr<NearByIIII> open(int members, QList<quint32> randoms,
                                     const QSize& size = QSize(320, 568)) {
        service().answer(QStringLiteral("GET"), kRadar, standin::Reply::json(radarAnswer(members)));
        auto screen = std::make_shared<NearByIIII>();
        screen->setRandomSource(sequence(std::move(randoms)));
        show(screen, size);
        EXPECT_TRUE(settleNow([&] { return requestsTo(kRadar) == 1 && !screen->isFetching(); }));
        return screen;
    }
    // The ticks (from the first appearance) at which a member was placed.
    static QList<int> placingTicks(platform::ScreenDriver& driver, const NearbyRadarScreen& screen,
                                   int ticks) {
        QList<int> placed;
        // Starts from what is already shown, so only placements during these ticks count; a tick
        // that places more than one member is recorded once.
        size_t shown = screen.listGridTemp().size();
        for (int tick = 1; tick <= ticks; ++tick) {
            driver.advance(1.0);
            if (screen.listGridTemp().size() > shown) {
                placed.append(tick);
                shown = screen.listGridTemp().size();
            }
        }
        return placed;
    }
};

TEST_F(MapRadarTest, TheFirstMemberComesAfterTwoToFiveTicksThenEveryOneOrTwo) {
    struct Case {
        quint32 random;
        QList<int> ticks;
    };
    // The random value sets the first delay and the spacing: 0 gives 2 then every tick, 1 gives 3
    // then every two, 2 gives 4 then every tick, 3 gives 5 then every two.
    for (const Case& c : {Case{0, {2, 3, 4, 5, 6}}, Case{3, {5, 7, 9}}, Case{1, {3, 5, 7}},
                          Case{2, {4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.random);
        auto screen = open(12, {c.random});
        EXPECT_EQ(placingTicks(*driver, *screen, c.ticks.last()), c.ticks);
        // Driver, application and requests are reset so each case opens a fresh screen.
        driver.reset();
        platform::Application::shared().reset();
        service().clearRequests();
    }
}

TEST_F(MapRadarTest, AtMostTenMembersShow) {
    auto screen = open(12, {0});
    driver->advance(20.0);
    // Of 12 members answered, 10 are placed and the other 2 stay in listRaderData.
    EXPECT_EQ(screen->listGridTemp().size(), 10U);
    EXPECT_EQ(screen->listRaderData().size(), 2);
}

TEST_F(MapRadarTest, PlacingWaitsForUsableLocationAndThenStartsAtOnce) {
    // With location denied, the GPS hint shows and no radar request goes out even after 7 s.
    status = platform::LocationAuthorization::Denied;
    auto screen = std::make_shared<NearByIIII>();
    screen->setRandomSource(sequence({3}));
    service().answer(QStringLiteral("GET"), kRadar, standin::Reply::json(radarAnswer(4)));
    show(screen);
    EXPECT_FALSE(screen->textViewGps()->isHidden());
    driver->advance(7.0);
    EXPECT_EQ(requestsTo(kRadar), 0);

    status = platform::LocationAuthorization::AuthorizedAlways;
    auto* nav = screen->navigationController();
    // Pushing and popping a screen makes the radar appear again, which checks the authorization
    // anew.
    nav->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.1);
    nav->popViewController(false);
    ASSERT_TRUE(settleNow([&] { return requestsTo(kRadar) == 1 && !screen->isFetching(); }));
    EXPECT_TRUE(screen->textViewGps()->isHidden());
    // Once location is usable, the first member comes on the first tick, though random 3 would
    // otherwise wait 5.
    EXPECT_EQ(placingTicks(*driver, *screen, 1), QList<int>{1});
}

TEST_F(MapRadarTest, TheFirstFixCentresTheMapOnceAndStopsTheScreensUpdates) {
    auto screen = open(0, {0});
    platform::MapView* map = screen->map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->showsUserLocation());
    EXPECT_EQ(map->userTrackingMode(), platform::UserTrackingMode::FollowWithHeading);
    EXPECT_EQ(map->mapType(), platform::MapType::Standard);
    EXPECT_FALSE(map->isUserInteractionEnabled());
    // The map fills the view and takes no touches.
    EXPECT_EQ(map->frame(), screen->view()->bounds());

    std::shared_ptr<platform::FakeLocationProvider> own;
    // Picks out, among the providers the fixture made, the one this screen uses.
    for (const auto& made : locations) {
        if (made.get() == screen->locationManager()) {
            own = made;
        }
    }
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->isUpdating());
    {
        testing_support::LogCapture log;
        own->deliver(31.2304, 121.4737);
        // The fix is personal: it never reaches the log.
        EXPECT_FALSE(log.text().contains(QStringLiteral("31.23"))) << log.text().toStdString();
        EXPECT_FALSE(log.text().contains(QStringLiteral("121.47"))) << log.text().toStdString();
    }
    // The first fix stops updates and the screen drops its location manager.
    EXPECT_FALSE(own->isUpdating());
    EXPECT_EQ(screen->locationManager(), nullptr);
    EXPECT_EQ(map->regionSetCount(), 1);
    ASSERT_TRUE(map->region());
    EXPECT_DOUBLE_EQ(map->region()->latitude, 31.2304);
    EXPECT_DOUBLE_EQ(map->region()->longitude, 121.4737);
    // The region is set once, on the fix, with a 0.02 span.
    EXPECT_EQ(map->region()->span, (platform::CoordinateSpan{0.02, 0.02}));
    driver->savePng(testing_support::outputPath(QStringLiteral("nearby-map-radar.png")));

    own->startUpdatingLocation();
    own->deliver(30.0, 120.0);
    driver->advance(0.1);
    // A later fix from the same provider does not move the map again.
    EXPECT_EQ(map->regionSetCount(), 1);
    EXPECT_DOUBLE_EQ(map->region()->latitude, 31.2304);
}

TEST_F(MapRadarTest, TheOwnAvatarIsCentredButOnScreens568High) {
    struct Case {
        QSize size;
        double lift;
    };
    for (const Case& c :
         {Case{QSize(320, 480), 32}, Case{QSize(320, 568), 78}, Case{QSize(375, 667), 32}}) {
        SCOPED_TRACE(c.size.height());
        UsersManager::share().setCanLoccation(true);
        auto screen = open(0, {0}, c.size);
        ASSERT_NE(screen->ownAvatar(), nullptr);
        const QPointF centre = screen->view()->bounds().center();
        EXPECT_EQ(screen->ownAvatar()->frame(),
                  QRectF(centre.x() - 32, centre.y() - c.lift, 64, 64));
        EXPECT_FALSE(screen->ownAvatar()->isHidden());  // never hidden for sharing
        driver.reset();
        platform::Application::shared().reset();
        service().clearRequests();
    }
}

TEST_F(MapRadarTest, TheOwnAvatarFollowsALaterAvatarChange) {
    const auto setAvatar = [](const QString& avatar) {
        ModeUser member = *UsersManager::share().getUserOwner();
        member.avatar = avatar;
        UsersManager::share().setUserOwner(member);
    };
    setAvatar(AppConfig::instance().defaultSmallAvatar());
    auto screen = open(0, {0});
    // With the default small avatar no own avatar view is made.
    EXPECT_EQ(screen->ownAvatar(), nullptr);
    const auto comeBack = [&] {
        auto* nav = screen->navigationController();
        nav->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.1);
        return nav;
    };
    struct Step {
        const char* avatar;
        const char* shown;
    };
    // Each avatar change is picked up when the screen appears again, and the view is placed in the
    // screen's own view.
    for (const Step& step :
         {Step{"/avatars/7.png", "/avatars/7.png"}, Step{"/avatars/8.png", "/avatars/8.png"}}) {
        SCOPED_TRACE(step.avatar);
        auto* nav = comeBack();
        setAvatar(QLatin1String(step.avatar));
        nav->popViewController(false);
        driver->advance(0.1);
        ASSERT_NE(screen->ownAvatar(), nullptr);
        EXPECT_TRUE(screen->ownAvatar()->imageURL().endsWith(QLatin1String(step.shown)));
        EXPECT_EQ(screen->ownAvatar()->superview(), screen->view().get());
    }
    auto* nav = comeBack();
    setAvatar(AppConfig::instance().defaultSmallAvatar());
    nav->popViewController(false);
    driver->advance(0.1);
    // Returning to the default avatar takes the own avatar view away.
    EXPECT_EQ(screen->ownAvatar(), nullptr);
}

TEST_F(MapRadarTest, ClosingThePopupTakesTheBigAvatarOut) {
    auto screen = open(3, {0});
    // Random 0 places the first member at tick 2, so three ticks are enough for m3 to be tappable.
    driver->advance(3.0);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.member.m3")));
    EXPECT_NE(screen->popupAvatar(), nullptr);
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.popup.pass")));
    EXPECT_EQ(screen->popupAvatar(), nullptr);
    // Passing closes the popup without a ring request.
    EXPECT_EQ(requestsTo(kRing), 0);
}

TEST_F(MapRadarTest, TheMapStoryboardStartsWithThisScreen) {
    MainFrameScenes::registerScenes();
    auto loaded =
        platform::StoryboardRegistry::shared().instantiateInitial(QStringLiteral("NearByIIII"));
    ASSERT_TRUE(loaded);
    auto* nav = dynamic_cast<NearByIIIINavController*>(loaded.value.get());
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(dynamic_cast<NearByIIII*>(nav->topViewController()), nullptr);
    // The initial controller is the navigation controller with the radar screen on top, not the
    // privacy alert target.
    EXPECT_EQ(dynamic_cast<NearbyPrivacyAlertTarget*>(nav->topViewController()), nullptr);
}

}  // namespace
