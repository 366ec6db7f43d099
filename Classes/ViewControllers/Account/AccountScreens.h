#pragma once

// The account screens: the first screen, sign-up and its following steps.
namespace AccountScreens {

// Registers every account screen with the storyboard registry.
[[gnu::cold]] void registerScreens();

}  // namespace AccountScreens
