// The map stand-in: what it keeps, how it follows the user, what it draws.
#include <gtest/gtest.h>

#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Views/MapView.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// The factory hands out fake providers that are already authorised, and it records each one in
// made_. Tests can then count how many providers the map asked for and drive the newest one.
class MapViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LocationProvider::setFactory([this] {
            auto made =
                std::make_shared<FakeLocationProvider>(LocationAuthorization::AuthorizedAlways);
            made_.push_back(made);
            return made;
        });
    }
    // Puts the default factory back so later tests do not get fake providers.
    void TearDown() override { LocationProvider::resetFactory(); }
    // Needs at least one provider to have been made; back() on an empty made_ is undefined.
    FakeLocationProvider& provider() { return *made_.back(); }
    std::vector<std::shared_ptr<FakeLocationProvider>> made_;
};

TEST_F(MapViewTest, ItKeepsWhatItWasGiven) {
    MapView map(QRectF(0, 0, 320, 480));
    EXPECT_FALSE(map.region());
    map.setMapType(MapType::Hybrid);
    map.setUserTrackingMode(UserTrackingMode::Follow, true);
    const CoordinateRegion region{31.23, 121.47, {0.02, 0.02}};
    map.setRegion(region, true);
    EXPECT_EQ(map.mapType(), MapType::Hybrid);
    EXPECT_EQ(map.userTrackingMode(), UserTrackingMode::Follow);
    EXPECT_EQ(map.region(), region);
    EXPECT_EQ(map.regionSetCount(), 1);
    // When the region is centred on the coordinate, it lands in the middle of the 320 × 480 view.
    EXPECT_EQ(map.pointForCoordinate(31.23, 121.47), QPointF(160, 240));
    // A span across the whole width and height.
    const QPointF corner = map.pointForCoordinate(31.23 + 0.01, 121.47 + 0.01);
    // Half of the 0.02 span, 0.01 north and 0.01 east, reaches the right edge (x = 320) and the
    // top (y = 0), because latitude grows upward while screen y grows downward.
    EXPECT_NEAR(corner.x(), 320, 1e-6);
    EXPECT_NEAR(corner.y(), 0, 1e-6);
    EXPECT_TRUE(made_.empty());  // no location manager without the user shown
}

TEST_F(MapViewTest, ShowingTheUserRunsALocationManagerThatTheTrackingFollows) {
    auto map = std::make_shared<MapView>(QRectF(0, 0, 320, 480));
    map->setShowsUserLocation(true);
    ASSERT_EQ(made_.size(), 1U);
    EXPECT_TRUE(provider().isUpdating());

    // A fix is delivered to the map's provider; tracking is still off, so the map stores the
    // location but sets no region.
    provider().deliver(30.0, 120.0);
    ASSERT_TRUE(map->userLocation());
    EXPECT_FALSE(map->region());  // not following

    map->setRegion({31.0, 121.0, {0.04, 0.04}}, false);
    // Turning on following recentres the map at once on the last fix (30, 120), and it keeps the
    // 0.04 span that the owner set.
    map->setUserTrackingMode(UserTrackingMode::FollowWithHeading, true);
    EXPECT_EQ(map->region(), (CoordinateRegion{30.0, 120.0, {0.04, 0.04}}));
    provider().deliver(30.5, 120.5);
    EXPECT_EQ(map->region(), (CoordinateRegion{30.5, 120.5, {0.04, 0.04}}));
    EXPECT_EQ(map->regionSetCount(), 1);  // following is not the owner's setting

    auto kept = made_.back();
    // Hiding the user stops the provider. Showing the user again makes a new provider instead of
    // restarting the old one, which is why made_ then holds two.
    map->setShowsUserLocation(false);
    EXPECT_FALSE(kept->isUpdating());
    map->setShowsUserLocation(true);
    ASSERT_EQ(made_.size(), 2U);
    auto second = made_.back();
    // Releasing the only shared pointer destroys the map, and its provider must stop updating with
    // it.
    map.reset();
    EXPECT_FALSE(second->isUpdating());
}

TEST_F(MapViewTest, ItDrawsTheStreetsAndTheUserMarkerWithoutLoadingAnything) {
    auto map = std::make_shared<MapView>(QRectF(0, 0, 320, 480));
    map->setShowsUserLocation(true);
    map->setUserTrackingMode(UserTrackingMode::Follow, false);
    provider().deliver(31.2304, 121.4737);
    map->setRegion({31.2304, 121.4737, {0.02, 0.02}}, false);
    const QImage image = Renderer::render(*map, 1);
    image.save(testing_support::outputPath(QStringLiteral("platform-map-view.png")));
    EXPECT_EQ(image.pixelColor(160, 240), QColor(0, 122, 255));  // the marker's centre
    // The corner pixel is painted, not left transparent, so the map drew its own background.
    EXPECT_NE(image.pixelColor(2, 2), QColor(Qt::transparent));
}

}  // namespace
