#pragma once

#include <QNetworkInformation>

#include <optional>

namespace platform {

// The network reachability service. It never blocks: it answers from the
// network state Qt keeps up to date (QNetworkInformation, loaded on first
// use). Without a backend it looks at the local interfaces: no interface that
// is up, running, not loopback and has an address means not reachable; any
// such interface is reported as Wi-Fi (the desktop cannot tell more).
class Reachability {
  public:
    enum class Status { NotReachable, ReachableViaWiFi, ReachableViaWWAN, Unknown };

    static Status currentReachabilityStatus();

    // What a given network state means for reaching hosts on the internet:
    // disconnected and local-only are not reachable; an unknown state is
    // Unknown; otherwise reachable through the medium (cellular is WWAN).
    static Status statusFor(QNetworkInformation::Reachability reachability,
                            QNetworkInformation::TransportMedium medium);

    // One local network interface as the fall-back sees it.
    struct Interface {
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasAddress = false;
    };
    // The fall-back's answer for these interfaces.
    static Status statusFromInterfaces(const QList<Interface>& interfaces);

    // Tests: answer this status instead of asking the system (none = ask).
    static void setSimulatedStatus(std::optional<Status> status);

  private:
    static Status statusFromInterfaces();
};

}  // namespace platform
