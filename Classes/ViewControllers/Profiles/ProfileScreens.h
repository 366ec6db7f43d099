#pragma once

// Registers the member profile, its cells and the report screen by the
// names the router opens them with.
namespace ProfileScreens {

[[gnu::cold]] void registerScreens();

}  // namespace ProfileScreens
