#pragma once

// Keeps the tab frame's notices away from a screen that covers it: the top
// banner is taken down and not brought back by later notice refreshes, and
// the bottom card is closed and not shown again, until a screen allows them.
// Does nothing where no frame exists. Main thread only.
namespace FrameNotices {

void keepAway();

}  // namespace FrameNotices
