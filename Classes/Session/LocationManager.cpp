/*
 * Drives one-shot location fixes. initMap numbers each start and defers it until the first frame
 * is painted. start builds a new provider and replaces the old one, and its update handler uploads
 * one fresh fix and stops. stop halts a provider's updates and clears its handlers. manager names
 * the provider of the latest start, and each handler checks against it through a weak pointer, so
 * callbacks of a superseded provider do nothing.
 */
#include "Session/LocationManager.h"

#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"

namespace {

// NotDetermined counts as available: start carries on and, where the provider offers it, asks for
// authorization before starting updates.
bool updatesAvailable(platform::LocationAuthorization status) {
    switch (status) {
        case platform::LocationAuthorization::NotDetermined:
        case platform::LocationAuthorization::AuthorizedAlways:
        case platform::LocationAuthorization::AuthorizedWhenInUse:
            return true;
        case platform::LocationAuthorization::Restricted:
        case platform::LocationAuthorization::Denied:
            break;
    }
    // Reached for Restricted, Denied and any value outside the listed cases.
    return false;
}

// A fix is fresh when its age, cut to whole seconds, is 0.
bool isFresh(const platform::Location& location) {
    if (!location.timestamp.isValid()) {
        return false;
    }
    const qint64 ageMs =
        location.timestamp.msecsTo(platform::MainQueue::instance().currentDateTime());
    // Integer division truncates: an age of 999 ms gives 0 and the fix is fresh, while 1000 ms
    // gives 1 and it is skipped. A negative age above -1000 ms also gives 0.
    return ageMs / 1000 == 0;
}

}  // namespace

LocationManager& LocationManager::share() {
    // Heap-allocated and never deleted, so the instance is not destroyed at process exit.
    static LocationManager* instance = new LocationManager();
    return *instance;
}

void LocationManager::initMap() {
    // Example: two initMap calls before the first frame give tickets 1 and 2, and only a callback
    // holding 2 matches starts_ and runs start.
    const quint64 ticket = ++starts_;
    platform::Application::shared().whenFirstFramePainted([this, ticket] {
        if (ticket == starts_) {
            start();
        }
    });
}

void LocationManager::start() {
    if (manager) {
        // The earlier start is abandoned with whatever fix it still owed.
        stop(manager);
    }
    auto provider = platform::LocationProvider::make();
    // manager is set before the authorization check, so a refused start still replaces the earlier
    // one.
    manager = provider;
    if (!updatesAvailable(provider->authorizationStatus())) {
        qCInfo(lcApp) << "location updates are not allowed";
        return;
    }
    // A weak pointer rather than a shared one, since these handlers are stored in the provider
    // itself and a shared pointer would keep the provider alive through its own handler.
    std::weak_ptr<platform::LocationProvider> weak = provider;
    provider->setHandlers(
        [this, weak](const platform::Location& location) {
            const auto current = weak.lock();
            if (!current || current != manager) {
                return;
            }
            if (!isFresh(location)) {
                qCDebug(lcApp) << "cached location skipped";
                return;
            }
            updateLocation(location);
            qCDebug(lcApp).noquote()
                << "location uploaded:"
                << Log::maskedPairs(
                       {{QStringLiteral("latitude"), QString::number(location.latitude)},
                        {QStringLiteral("longitude"), QString::number(location.longitude)}});
            // Stops after the first fresh fix, so one start uploads at most once.
            stop(current);
        },
        [this, weak](const platform::LocationError& error) {
            const auto current = weak.lock();
            if (!current || current != manager) {
                return;
            }
            qCInfo(lcApp) << "no location:" << error.description;
            stop(current);
        });
    if (provider->offersAuthorizationRequests()) {
        provider->requestAlwaysAuthorization();
    }
    provider->startUpdatingLocation();
}

void LocationManager::stop(const std::shared_ptr<platform::LocationProvider>& provider) {
    provider->stopUpdatingLocation();
    provider->setHandlers(nullptr, nullptr);
}

void LocationManager::updateLocation(const platform::Location& location) {
    Parameters parameters;
    // "%f" prints six decimals: 31.2304 is sent as "31.230400".
    parameters.insert(QStringLiteral("latitude"), QString::asprintf("%f", location.latitude));
    parameters.insert(QStringLiteral("longitude"), QString::asprintf("%f", location.longitude));
    HttpClientUtil::updateLocation(parameters);
}
