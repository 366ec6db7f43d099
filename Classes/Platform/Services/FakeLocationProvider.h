#pragma once

#include "Platform/Services/LocationProvider.h"

namespace platform {

// A location manager that tests drive by hand: they set the authorisation
// state, deliver fixes of a chosen age and report errors.
class FakeLocationProvider : public LocationProvider {
  public:
    explicit FakeLocationProvider(
        LocationAuthorization status = LocationAuthorization::NotDetermined)
        : status_(status) {}

    LocationAuthorization authorizationStatus() const override { return status_; }
    bool locationServicesEnabled() const override { return servicesEnabled_; }
    bool offersAuthorizationRequests() const override { return true; }
    void requestAlwaysAuthorization() override { ++authorizationRequests_; }
    void startUpdatingLocation() override { updating_ = true; }
    void stopUpdatingLocation() override { updating_ = false; }

    void setStatus(LocationAuthorization status) { status_ = status; }
    void setServicesEnabled(bool enabled) { servicesEnabled_ = enabled; }
    // A fix taken `ageSeconds` before the main queue's now; ignored while
    // not updating, as the platform would.
    void deliver(double latitude, double longitude, double ageSeconds = 0);
    void fail(LocationError::Kind kind);

    bool isUpdating() const { return updating_; }
    int authorizationRequests() const { return authorizationRequests_; }

  private:
    LocationAuthorization status_;
    bool servicesEnabled_ = true;
    bool updating_ = false;
    int authorizationRequests_ = 0;
};

}  // namespace platform
