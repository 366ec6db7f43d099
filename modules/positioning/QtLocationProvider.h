#pragma once

#include <QGeoPositionInfoSource>

#include <memory>

#include "Platform/Services/LocationProvider.h"

namespace platform {

// The desktop's positioning (geoclue and the other Qt Positioning plugins).
// The desktop has no permission prompt: the location counts as authorised
// while a positioning source exists, restricted when there is none, and
// denied once the source reported an access error.
class QtLocationProvider : public LocationProvider {
  public:
    QtLocationProvider();
    ~QtLocationProvider() override;

    LocationAuthorization authorizationStatus() const override;
    // On while a positioning source exists.
    bool locationServicesEnabled() const override { return source_ != nullptr; }
    bool offersAuthorizationRequests() const override { return false; }
    void requestAlwaysAuthorization() override {}
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;

  private:
    std::unique_ptr<QGeoPositionInfoSource> source_;
};

}  // namespace platform
