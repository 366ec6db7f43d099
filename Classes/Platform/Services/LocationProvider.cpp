#include "Platform/Services/LocationProvider.h"

#include <QGeoPositionInfoSource>

#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Services/QtLocationProvider.h"

namespace platform {

namespace {

LocationProvider::Factory& factorySlot() {
    static LocationProvider::Factory factory;
    return factory;
}

}  // namespace

std::shared_ptr<LocationProvider> LocationProvider::make() {
    if (const auto& factory = factorySlot()) {
        return factory();
    }
    if (QGeoPositionInfoSource::availableSources().isEmpty()) {
        return std::make_shared<FakeLocationProvider>(LocationAuthorization::NotDetermined);
    }
    return std::make_shared<QtLocationProvider>();
}

void LocationProvider::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

}  // namespace platform
