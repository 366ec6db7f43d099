#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// One position fix as the platform reports it.
struct Location {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = -1;  // metres; negative when unknown
    QDateTime timestamp;             // when the fix was taken
};

// Why the platform gave no position, carried as a value.
struct LocationError {
    enum class Kind {
        Denied,       // the user refused (at the prompt or in the settings)
        Unavailable,  // no positioning on this device
        Failed,       // any other failure
    };
    Kind kind = Kind::Failed;
    QString description;
};

// Whether the app may use the location.
enum class LocationAuthorization {
    NotDetermined,  // never asked
    Restricted,     // the device does not allow it
    Denied,
    AuthorizedAlways,
    AuthorizedWhenInUse,
};

// The platform's location manager: the authorisation state, the always-use
// authorisation request, and a stream of fixes (or an error) between start
// and stop. Fixes and errors arrive on the main thread. A handler may replace
// the handlers or stop the updates from inside its own call.
class LocationProvider {
  public:
    using LocationHandler = std::function<void(const Location&)>;
    using ErrorHandler = std::function<void(const LocationError&)>;
    using Factory = std::function<std::shared_ptr<LocationProvider>()>;

    virtual ~LocationProvider() = default;

    virtual LocationAuthorization authorizationStatus() const = 0;
    // Whether the device's location services are switched on at all.
    virtual bool locationServicesEnabled() const = 0;
    // Whether the platform answers to authorisation requests at all.
    virtual bool offersAuthorizationRequests() const = 0;
    // Shows the platform's permission prompt the first time.
    virtual void requestAlwaysAuthorization() = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

    void setHandlers(LocationHandler onLocation, ErrorHandler onError) {
        onLocation_ = std::move(onLocation);
        onError_ = std::move(onError);
    }

    // A new location manager: Qt Positioning's unless a test put in its own;
    // the positioning module is loaded on the manager's first call, not here.
    // Where Qt knows no positioning source, a stand-in whose services are on
    // and whose authorisation was never asked, and that reports no fix; where
    // the module cannot be loaded, one that is restricted, whose services
    // are off and whose every start ends with Kind::Unavailable.
    static std::shared_ptr<LocationProvider> make();
    static void setFactory(Factory factory);
    static void resetFactory() { setFactory(nullptr); }

  protected:
    // Copies the handler first, so it may replace itself while it runs.
    void report(const Location& location) {
        if (auto handler = onLocation_) {
            handler(location);
        }
    }
    void report(const LocationError& error) {
        if (auto handler = onError_) {
            handler(error);
        }
    }

  private:
    LocationHandler onLocation_;
    ErrorHandler onError_;
};

}  // namespace platform
