#pragma once

// Registers the gift screens, the give popup and their cells by name.
namespace GiftScreens {

[[gnu::cold]] void registerScreens();

}  // namespace GiftScreens
