#pragma once

// Registers the screens and cells that are made from nibs and storyboard
// scenes with the storyboard registry. Called once at start-up (and by tools
// and tests that open screens by name).
namespace AppScreens {
[[gnu::cold]] void registerAll();
// Gives the request road and the store the session's member, and the
// session the kit's toasts and the tab frame (part of registerAll).
void wireSession();
}  // namespace AppScreens
