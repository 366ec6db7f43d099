#pragma once

#include <QtGlobal>

#include <memory>

#include "Platform/Services/LocationProvider.h"

// Reports the device's position to the server: each start (initMap) takes
// one fresh fix and uploads it, then stops. A fix the platform hands out from
// its cache (a second old or older) is skipped; a refusal or an error uploads
// nothing. A new start abandons the one before it. A start asked while the
// window's first frame is still to come waits for that frame (positioning is
// loaded on the first start and the first screen does not show it).
//
// One instance for the process (share()), used on the main thread only.
class LocationManager {
  public:
    static LocationManager& share();

    // The location manager of the latest start.
    std::shared_ptr<platform::LocationProvider> manager;

    void initMap();
    // Uploads the coordinate ("%f" latitude and longitude); the answer is
    // ignored.
    void updateLocation(const platform::Location& location);

    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

  private:
    LocationManager() = default;
    void start();
    void stop(const std::shared_ptr<platform::LocationProvider>& provider);

    quint64 starts_ = 0;  // the latest start asked; a waiting older one is dropped
};
