#include "Platform/Services/LocationProvider.h"

#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Services/PositioningModule.h"

namespace platform {

namespace {

LocationProvider::Factory& factorySlot() {
    static LocationProvider::Factory factory;
    return factory;
}

// Where the positioning module cannot be loaded: restricted, services off,
// and every start ends with Kind::Unavailable.
class NoPositioning : public LocationProvider {
  public:
    explicit NoPositioning(QString reason) : reason_(std::move(reason)) {}

    LocationAuthorization authorizationStatus() const override {
        return LocationAuthorization::Restricted;
    }
    bool locationServicesEnabled() const override { return false; }
    bool offersAuthorizationRequests() const override { return false; }
    void requestAlwaysAuthorization() override {}
    void startUpdatingLocation() override {
        report(LocationError{LocationError::Kind::Unavailable, reason_});
    }
    void stopUpdatingLocation() override {}

  private:
    QString reason_;
};

// The location manager the app gets: it loads the positioning module on its
// first call and hands every call to the manager made there, whose fixes and
// errors it reports as its own.
class ModuleLocationProvider : public LocationProvider {
  public:
    LocationAuthorization authorizationStatus() const override {
        return inner().authorizationStatus();
    }
    bool locationServicesEnabled() const override { return inner().locationServicesEnabled(); }
    bool offersAuthorizationRequests() const override {
        return inner().offersAuthorizationRequests();
    }
    void requestAlwaysAuthorization() override { inner().requestAlwaysAuthorization(); }
    void startUpdatingLocation() override { inner().startUpdatingLocation(); }
    void stopUpdatingLocation() override { inner().stopUpdatingLocation(); }

  private:
    LocationProvider& inner() const {
        if (!inner_) {
            std::optional<ModuleError> error;
            if (const auto* module = ModuleLoader::table<PositioningModule>(&error)) {
                inner_ = module->make();
                if (!inner_) {
                    // Qt knows no positioning source: services on, never
                    // asked, and no fix.
                    inner_ = std::make_shared<FakeLocationProvider>(
                        LocationAuthorization::NotDetermined);
                }
            } else {
                inner_ = std::make_shared<NoPositioning>(error->description);
            }
            // The inner manager lives no longer than this one.
            auto* self = const_cast<ModuleLocationProvider*>(this);
            inner_->setHandlers([self](const Location& location) { self->report(location); },
                                [self](const LocationError& error) { self->report(error); });
        }
        return *inner_;
    }

    mutable std::shared_ptr<LocationProvider> inner_;
};

}  // namespace

std::shared_ptr<LocationProvider> LocationProvider::make() {
    if (const auto& factory = factorySlot()) {
        return factory();
    }
    return std::make_shared<ModuleLocationProvider>();
}

void LocationProvider::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

}  // namespace platform
