#pragma once

#include <memory>

#include "Platform/Services/LocationProvider.h"
#include "ViewControllers/Nearby/NearbyRadarScreen.h"

namespace platform {
class MapView;
}

// The radar of tab 3 drawn over a map ("NearByIIII"), the tab frame's choice
// when the server does not confirm the radar. The radar is on whenever
// location is usable: no button, sheet or alert. The first member shows on
// the second to fifth tick after the first appearance, then one every one
// or two ticks.
//
// The screen's own location manager takes the first fix, centres the map on
// it (a span of 0.02°) once and stops; the map's own tracking follows the
// member after that. The fix is not sent anywhere. The own avatar shows the
// owner's avatar as it is at each appearance, so a new upload shows the
// next time the tab comes up. Main thread only.
class NearByIIII : public NearbyRadarScreen {
  public:
    static constexpr double kSpan = 0.02;

    [[gnu::cold]] static void registerScene();
    ~NearByIIII() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    platform::MapView* map() const { return map_.get(); }
    platform::View* backView() const { return backView_.get(); }
    int timeCount() const { return timeCount_; }
    // The screen's own location manager until the first fix, else none.
    platform::LocationProvider* locationManager() const { return locationManager_.get(); }

  protected:
    void tick() override;
    void applyLocationState() override;
    QPointF ownAvatarOrigin(const QPointF& centre) const override;
    void popupClosed(bool greeted) override;
    void buildBackground(platform::View& root) override;

  private:
    void didUpdateToLocation(const platform::Location& location);
    void stopLocating();

    std::shared_ptr<platform::View> backView_;
    std::shared_ptr<platform::MapView> map_;
    std::shared_ptr<platform::LocationProvider> locationManager_;
    int timeCount_ = 0;
};
