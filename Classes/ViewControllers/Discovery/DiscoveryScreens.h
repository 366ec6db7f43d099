#pragma once

// The screens and cells of finding members, registered with the storyboard
// registry, and the push service's sent-message lines to the featured cards'
// log view.
namespace DiscoveryScreens {
[[gnu::cold]] void registerScreens();
}
