#pragma once

// The album pager's screens.
namespace PagerScreens {

// Registers "AlbumPhotoPager" with the storyboard registry.
void registerPagerScreens();

}  // namespace PagerScreens
