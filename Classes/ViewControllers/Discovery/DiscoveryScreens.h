#pragma once

// The screens and cells of finding members, registered with the storyboard
// registry.
namespace DiscoveryScreens {
void registerScreens();
}
