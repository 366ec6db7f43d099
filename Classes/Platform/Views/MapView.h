#pragma once

#include <QPointF>

#include <memory>
#include <optional>

#include "Platform/Services/LocationProvider.h"
#include "Platform/Views/View.h"

namespace platform {

// A span of a map region, in degrees.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

// What part of the earth a map shows: a centre and a span.
struct CoordinateRegion {
    double latitude = 0;
    double longitude = 0;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

enum class MapType { Standard, Satellite, Hybrid };
enum class UserTrackingMode { None, Follow, FollowWithHeading };

// The platform's map, as a stand-in that loads nothing: it draws a neutral
// background with a street grid that moves with the region, the region's
// centre and span as a caption, and the user's position marker. It keeps
// what the owner gave it (region, map type, tracking mode, whether it shows
// the user), so tests read them back.
//
// While it shows the user's location, the map runs a location manager of its
// own (LocationProvider::make) and follows its fixes: each fix moves the
// marker and, in a following tracking mode, centres the region on it (the
// span kept). Turning the user's location off, or destroying the map, stops
// that manager. Without a region the map centres on the user when it knows
// where the user is. Main thread only.
class MapView : public View {
  public:
    explicit MapView(const QRectF& frame);
    ~MapView() override;

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    MapType mapType() const { return mapType_; }
    void setMapType(MapType type);
    UserTrackingMode userTrackingMode() const { return trackingMode_; }
    void setUserTrackingMode(UserTrackingMode mode, bool animated);

    // The region shown, none until one was set (or the user was followed).
    const std::optional<CoordinateRegion>& region() const { return region_; }
    void setRegion(const CoordinateRegion& region, bool animated);
    // How often the owner set the region (following the user not counted).
    int regionSetCount() const { return regionSetCount_; }

    // The user's last known position, none before the first fix.
    const std::optional<Location>& userLocation() const { return userLocation_; }
    // Where a coordinate lies in the map's bounds, under the region shown
    // (the centre of the bounds without a region).
    QPointF pointForCoordinate(double latitude, double longitude) const;

    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    void userMoved(const Location& location);
    void drawStreets(QPainter& painter) const;
    void drawCaption(QPainter& painter) const;
    void drawUserMarker(QPainter& painter) const;
    CoordinateRegion shownRegion() const;

    bool showsUserLocation_ = false;
    MapType mapType_ = MapType::Standard;
    UserTrackingMode trackingMode_ = UserTrackingMode::None;
    std::optional<CoordinateRegion> region_;
    int regionSetCount_ = 0;
    std::optional<Location> userLocation_;
    std::shared_ptr<LocationProvider> location_;
};

}  // namespace platform
