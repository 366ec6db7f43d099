#pragma once

// The member's own album and its gallery.
namespace AlbumScreens {

// Registers "AlbumViewController" with the storyboard registry.
[[gnu::cold]] void registerAlbumScreens();

}  // namespace AlbumScreens
