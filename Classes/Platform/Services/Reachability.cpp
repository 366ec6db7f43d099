/*
 * Answers the network reachability status in three steps. A simulated status set by tests wins.
 * Otherwise Qt's network information backend, loaded by feature once per process, answers when it
 * knows the state. Otherwise the local interfaces are inspected. statusFor maps Qt's reachability
 * and transport medium onto the four statuses. The interface fall-back is split in two so that its
 * decision can be tested on given interface records.
 */
#include "Platform/Services/Reachability.h"

#include <QNetworkInterface>

#include "Core/Log.h"

namespace platform {

namespace {

// A function-local static, so the simulated status starts empty and lives for the whole process.
std::optional<Reachability::Status>& simulated() {
    static std::optional<Reachability::Status> status;
    return status;
}

QNetworkInformation* networkInformation() {
    // The backend load is attempted only once. Later calls never retry it and use whatever
    // instance() returns.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QNetworkInformation::loadBackendByFeatures(
                QNetworkInformation::Feature::Reachability)) {
            qCInfo(lcPlatform) << "no network information backend; reachability from interfaces";
        }
    }
    return QNetworkInformation::instance();
}

}  // namespace

Reachability::Status Reachability::currentReachabilityStatus() {
    if (simulated()) {
        return *simulated();
    }
    if (QNetworkInformation* info = networkInformation()) {
        // An Unknown answer from the backend is not passed on; the interfaces decide instead.
        if (info->reachability() != QNetworkInformation::Reachability::Unknown) {
            return statusFor(info->reachability(), info->transportMedium());
        }
    }
    return statusFromInterfaces();
}

Reachability::Status Reachability::statusFor(QNetworkInformation::Reachability reachability,
                                             QNetworkInformation::TransportMedium medium) {
    using R = QNetworkInformation::Reachability;
    switch (reachability) {
        case R::Disconnected:
        case R::Local:
            return Status::NotReachable;
        case R::Unknown:
            return Status::Unknown;
        case R::Site:
        case R::Online:
            // Site counts as reachable too, so it falls through to the check on the medium.
            break;
    }
    // Any medium other than cellular, including Ethernet and an unknown medium, is reported as
    // Wi-Fi.
    return medium == QNetworkInformation::TransportMedium::Cellular ? Status::ReachableViaWWAN
                                                                    : Status::ReachableViaWiFi;
}

void Reachability::setSimulatedStatus(std::optional<Status> status) {
    simulated() = status;
}

Reachability::Status Reachability::statusFromInterfaces() {
    QList<Interface> seen;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        seen.append(
            {flags.testFlag(QNetworkInterface::IsUp), flags.testFlag(QNetworkInterface::IsRunning),
             flags.testFlag(QNetworkInterface::IsLoopBack), !interface.addressEntries().isEmpty()});
    }
    return statusFromInterfaces(seen);
}

Reachability::Status Reachability::statusFromInterfaces(const QList<Interface>& interfaces) {
    for (const Interface& interface : interfaces) {
        // The first interface that meets all four conditions decides. An empty list, or one with
        // only loopback interfaces, gives NotReachable.
        if (interface.up && interface.running && !interface.loopback && interface.hasAddress) {
            return Status::ReachableViaWiFi;
        }
    }
    return Status::NotReachable;
}

}  // namespace platform
