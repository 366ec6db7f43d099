#pragma once

// The screens of the member's own centre: the user centre, settings,
// privacy, do-not-disturb, about, recent visitors and followers.
namespace Tab5Screens {

// Registers every screen of the user centre with the storyboard registry.
[[gnu::cold]] void registerScreens();

// What these screens do with the tab frame's notices each time they come on
// screen: the top banner hides and stays hidden on later refreshes, a shown
// bottom card closes, and the next card may show only when `allowBottomCard`.
void quietNotices(bool allowBottomCard);

}  // namespace Tab5Screens
