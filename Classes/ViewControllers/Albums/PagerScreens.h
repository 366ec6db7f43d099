#pragma once

// The album pager's screens.
namespace PagerScreens {

// Registers "AlbumPhotoPager" with the storyboard registry.
[[gnu::cold]] void registerPagerScreens();

}  // namespace PagerScreens
