/*
 * Adapts Qt Positioning's default source to the platform LocationProvider and exports it as the
 * positioning module. Position updates become Location reports, with an accuracy only when the
 * source gives one, and errors become LocationError kinds. An access error is remembered
 * process-wide, so authorizationStatus reports Denied from then on for every provider. The
 * module's factory makes no provider when Qt lists no positioning source.
 */
#include "QtLocationProvider.h"

#include <QGeoPositionInfo>

#include <QLoggingCategory>

#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/PositioningModule.h"

namespace platform {

namespace {

// Defined in this file's anonymous namespace, so it does not collide with the media module's
// category of the same name.
Q_LOGGING_CATEGORY(lcPositioning, "velamor.platform")

// An access error stays for the life of the process, as a refusal does.
bool& accessDenied() {
    // A function-local static, shared by every provider in the process.
    static bool denied = false;
    return denied;
}

}  // namespace

QtLocationProvider::QtLocationProvider()
    : source_(QGeoPositionInfoSource::createDefaultSource(nullptr)) {
    if (!source_) {
        qCInfo(lcPositioning) << "no positioning source on this machine";
        return;
    }
    // The source is the context object, so these lambdas go with the source, which this provider
    // owns.
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                     [this](const QGeoPositionInfo& info) {
                         Location location;
                         location.latitude = info.coordinate().latitude();
                         location.longitude = info.coordinate().longitude();
                         // horizontalAccuracy keeps its default when the source gives no estimate.
                         if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)) {
                             location.horizontalAccuracy =
                                 info.attribute(QGeoPositionInfo::HorizontalAccuracy);
                         }
                         location.timestamp = info.timestamp();
                         report(location);
                     });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                     [this](QGeoPositionInfoSource::Error error) {
                         LocationError failure;
                         switch (error) {
                             case QGeoPositionInfoSource::AccessError:
                                 accessDenied() = true;
                                 failure.kind = LocationError::Kind::Denied;
                                 break;
                             case QGeoPositionInfoSource::ClosedError:
                                 failure.kind = LocationError::Kind::Unavailable;
                                 break;
                             default:
                                 failure.kind = LocationError::Kind::Failed;
                                 break;
                         }
                         // The description carries Qt's numeric error code.
                         failure.description = QStringLiteral("positioning error %1").arg(error);
                         report(failure);
                     });
}

QtLocationProvider::~QtLocationProvider() {
    if (source_) {
        // Disconnected first, so stopping the updates cannot call into a provider that is being
        // destroyed.
        source_->disconnect();
        source_->stopUpdates();
    }
}

LocationAuthorization QtLocationProvider::authorizationStatus() const {
    if (!source_) {
        // Restricted here means there is no positioning source on this machine.
        return LocationAuthorization::Restricted;
    }
    // No permission is asked for here, so until an access error the provider reports itself as
    // always authorised.
    return accessDenied() ? LocationAuthorization::Denied : LocationAuthorization::AuthorizedAlways;
}

void QtLocationProvider::startUpdatingLocation() {
    if (!source_) {
        report(LocationError{LocationError::Kind::Unavailable,
                             QStringLiteral("no positioning source on this machine")});
        return;
    }
    // An interval of 0 lets the source report at its own rate.
    source_->setUpdateInterval(0);
    source_->startUpdates();
}

void QtLocationProvider::stopUpdatingLocation() {
    if (source_) {
        source_->stopUpdates();
    }
}

}  // namespace platform

namespace {

std::shared_ptr<platform::LocationProvider> make() {
    // With no source listed, the table still loads but its factory gives a null provider.
    if (QGeoPositionInfoSource::availableSources().isEmpty()) {
        return nullptr;
    }
    return std::make_shared<platform::QtLocationProvider>();
}

const platform::PositioningModule kTable{platform::PositioningModule::kVersion, &make};

}  // namespace

// Unlike the media entries, this one does not use the host.
extern "C" Q_DECL_EXPORT const void* velamorPositioningModule(const platform::ModuleHost*) {
    return &kTable;
}
