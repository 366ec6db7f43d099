/*
 * Checks how Reachability turns network state into a Status. It covers the mapping from a
 * backend's reachability and transport medium, and the answer taken from a list of network
 * interfaces. It also checks that a live query is quick and that a simulated status overrides it.
 * The two mapping functions are called statically, so they are tested without any real network.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "Platform/Services/Reachability.h"

namespace {

using platform::Reachability;
using R = QNetworkInformation::Reachability;
using M = QNetworkInformation::TransportMedium;

TEST(ReachabilityTest, NetworkStateMapsToStatus) {
    struct Case {
        R reachability;
        M medium;
        Reachability::Status expected;
    };
    // Local reachability counts as not reachable. Online and Site both map to WiFi for any medium
    // but Cellular, which maps to WWAN. Unknown stays Unknown.
    const Case cases[] = {
        {R::Disconnected, M::WiFi, Reachability::Status::NotReachable},
        {R::Local, M::Ethernet, Reachability::Status::NotReachable},
        {R::Online, M::WiFi, Reachability::Status::ReachableViaWiFi},
        {R::Online, M::Ethernet, Reachability::Status::ReachableViaWiFi},
        {R::Online, M::Cellular, Reachability::Status::ReachableViaWWAN},
        {R::Site, M::Unknown, Reachability::Status::ReachableViaWiFi},
        {R::Unknown, M::WiFi, Reachability::Status::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reachability::statusFor(c.reachability, c.medium), c.expected)
            << static_cast<int>(c.reachability) << "/" << static_cast<int>(c.medium);
    }
}

TEST(ReachabilityTest, WithoutABackendAnyLiveNonLoopbackInterfaceWithAnAddressReaches) {
    using I = Reachability::Interface;
    // The four flags read in order as up, running, loopback and has an address, as the names of
    // the values below show.
    const I wifi{true, true, false, true};
    const I loopback{true, true, true, true};
    const I down{false, false, false, true};
    const I upNotRunning{true, false, false, true};
    const I noAddress{true, true, false, false};
    struct Case {
        const char* name;
        QList<I> interfaces;
        Reachability::Status expected;
    };
    // One interface that is up, running, not loopback and has an address is enough, wherever it
    // sits in the list; an empty list is not reachable.
    const Case cases[] = {
        {"no interface at all", {}, Reachability::Status::NotReachable},
        {"loopback only", {loopback}, Reachability::Status::NotReachable},
        {"down, not running, no address",
         {down, upNotRunning, noAddress},
         Reachability::Status::NotReachable},
        {"one live interface", {loopback, wifi}, Reachability::Status::ReachableViaWiFi},
        {"live among dead ones",
         {down, noAddress, wifi, upNotRunning},
         Reachability::Status::ReachableViaWiFi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reachability::statusFromInterfaces(c.interfaces), c.expected);
    }
}

TEST(ReachabilityTest, AnswersQuicklyFromTheSystemOrTheSimulation) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 50; ++i) {
        Reachability::currentReachabilityStatus();
    }
    // Fifty calls in under a second means under 20 ms per call on average.
    EXPECT_LT(timer.elapsed(), 1000);  // no network round trip per call

    Reachability::setSimulatedStatus(Reachability::Status::NotReachable);
    EXPECT_EQ(Reachability::currentReachabilityStatus(), Reachability::Status::NotReachable);
    // Clearing the simulation returns later calls, and later tests, to the system's answer.
    Reachability::setSimulatedStatus(std::nullopt);
}

}  // namespace
