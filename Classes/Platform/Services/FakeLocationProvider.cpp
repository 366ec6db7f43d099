/*
 * Turns test calls into fixes and errors reported through LocationProvider, only while updating
 * has been started.
 */
#include "Platform/Services/FakeLocationProvider.h"

#include "Platform/Core/MainQueue.h"

namespace platform {

void FakeLocationProvider::deliver(double latitude, double longitude, double ageSeconds) {
    if (!updating_) {
        return;
    }
    Location location;
    location.latitude = latitude;
    location.longitude = longitude;
    // Every fake fix carries the same horizontal accuracy.
    location.horizontalAccuracy = 65;
    // ageSeconds 2.5 puts the timestamp 2500 ms before the main queue's current time; fractions of
    // a millisecond are cut off.
    location.timestamp =
        MainQueue::instance().currentDateTime().addMSecs(-static_cast<qint64>(ageSeconds * 1000));
    report(location);
}

void FakeLocationProvider::fail(LocationError::Kind kind) {
    if (!updating_) {
        return;
    }
    report(LocationError{kind, QStringLiteral("fake location error")});
}

}  // namespace platform
