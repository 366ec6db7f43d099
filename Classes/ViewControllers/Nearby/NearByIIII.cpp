/*
 * The radar screen drawn over a map: it registers its scene factory, lays a non-interactive map
 * and a tint under the common radar, and switches the radar on from the location state the base
 * class reads at each appearance. A location provider of its own takes one fix, centres the map on
 * it with a span of kSpan in both directions, and is then released. The map's own
 * heading-following tracking moves the view after that. The base class's one-second timer drives
 * tick(), which counts timeCount_ down and places the next member when it reaches zero while the
 * radar is on.
 */
#include "ViewControllers/Nearby/NearByIIII.h"

#include "Core/Log.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/MapView.h"

// Each call of the registered factory makes a new screen, so two scenes never share a provider or
// a map.
void NearByIIII::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QStringLiteral("NearByIIII"), QStringLiteral("NearByIIII"),
        [] { return std::make_shared<NearByIIII>(); });
}

// The provider may still hold handlers bound to this screen, so they are cleared and updates
// stopped before the screen goes.
NearByIIII::~NearByIIII() {
    stopLocating();
}

// The base viewDidLoad calls this before it adds the sweep and the labels, so the map and the tint
// lie beneath them. With interaction off on backView_, taps fall through to the views above.
void NearByIIII::buildBackground(platform::View& root) {
    backView_ = platform::View::make<platform::View>(root.bounds());
    backView_->setUserInteractionEnabled(false);
    root.addSubview(backView_);
    map_ = platform::View::make<platform::MapView>(root.bounds());
    map_->setUserInteractionEnabled(false);
    map_->setShowsUserLocation(true);
    map_->setMapType(platform::MapType::Standard);
    // Tracking keeps the map following the device after the one region set in didUpdateToLocation.
    map_->setUserTrackingMode(platform::UserTrackingMode::FollowWithHeading, true);
    backView_->addSubview(map_);
    // A tint over the map keeps the radar's white texts and rings readable.
    auto tint = platform::View::make<platform::View>(root.bounds());
    tint->setBackgroundColor(QColor(58, 20, 48, 110));
    tint->setUserInteractionEnabled(false);
    backView_->addSubview(tint);
}

void NearByIIII::viewDidLoad() {
    NearbyRadarScreen::viewDidLoad();
    locationManager_ = platform::LocationProvider::make();
    locationManager_->setHandlers(
        platform::boundTo(
            this, [this](const platform::Location& location) { didUpdateToLocation(location); }),
        [](const platform::LocationError& error) {
            qCInfo(lcUi) << "locError:" << error.description;
        });
    locationManager_->startUpdatingLocation();
    // The radar stays off here; viewWillAppear's applyLocationState turns it on once location is
    // usable.
    setLocationServicesEnabled(false);
    // nextRandom() & 3 is 0 to 3, so the count starts at 2 to 5. For example, with 3 the count is
    // 5, and tick brings it to 0 on the fifth tick.
    timeCount_ = 2 + static_cast<int>(nextRandom() & 3U);
}

void NearByIIII::viewWillAppear(bool animated) {
    NearbyRadarScreen::viewWillAppear(animated);
    makeOwnAvatar();
}

// This does nothing once the provider has been released, so it can run after a fix has already let
// it go.
void NearByIIII::stopLocating() {
    if (locationManager_) {
        locationManager_->setHandlers({}, {});
        locationManager_->stopUpdatingLocation();
        locationManager_.reset();
    }
}

// A fix that arrives after the provider is released is ignored, so the map is centred once only.
void NearByIIII::didUpdateToLocation(const platform::Location& location) {
    if (!locationManager_) {
        return;
    }
    locationManager_->stopUpdatingLocation();
    // The coordinates are personal and stay out of the log.
    qCInfo(lcUi) << "map radar: location fix received";
    platform::CoordinateRegion region;
    region.latitude = location.latitude;
    region.longitude = location.longitude;
    region.span = {kSpan, kSpan};
    map_->setRegion(region, true);
    // The handler may be the one running: it is dropped at the next turn.
    auto done = locationManager_;
    locationManager_.reset();
    done->setHandlers({}, {});
    // The empty task only holds done, so the provider is freed when the main queue runs and drops
    // that task, after the running handler has returned.
    platform::MainQueue::instance().post([done] {});
}

// The count goes down even while the radar is off, so it can fall below zero. The first tick after
// the radar turns on then places a member at once.
void NearByIIII::tick() {
    --timeCount_;
    if (timeCount_ > 0 || !isLocationServicesEnabled()) {
        return;
    }
    // The next member comes after 1 or 2 ticks, since nextRandom() & 1 is 0 or 1.
    timeCount_ = 1 + static_cast<int>(nextRandom() & 1U);
    placeNext();
}

// No server confirmation is asked here, so usable location alone turns the radar on. Members are
// fetched only when no unplaced data is left. A state that is neither usable nor denied leaves the
// text and the radar as they are.
void NearByIIII::applyLocationState() {
    auto location = locationProvider();
    if (locationUsable(*location)) {
        setGpsTextVisible(false);
        if (listRaderData().isEmpty()) {
            getRader();
        }
        setLocationServicesEnabled(true);
    } else if (location->authorizationStatus() == platform::LocationAuthorization::Denied) {
        setGpsTextVisible(true);
        setLocationServicesEnabled(false);
    }
}

QPointF NearByIIII::ownAvatarOrigin(const QPointF& centre) const {
    // The avatar's top sits 78 above the centre on a screen 568 high, else 32. For example, with a
    // centre at y 284 on such a screen the top is at 206.
    const double lift = screenBounds().height() == 568 ? 78 : 32;
    return {centre.x() - kOwnAvatarSize / 2, centre.y() - lift};
}

void NearByIIII::popupClosed(bool /*greeted*/) {
    dropPopupAvatar();
}
