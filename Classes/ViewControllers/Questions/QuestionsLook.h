#pragma once

#include <functional>
#include <memory>

namespace platform {
class BarButtonItem;
class ViewController;
}  // namespace platform

// What the answering, score and answers screens share: the back item and the
// look each applies when it comes on screen.
namespace QuestionsLook {

// The "backbtn" picture in an 18 x 16 view; a tap calls `back`, the item's
// action (the navigation's edge swipe runs it too).
std::shared_ptr<platform::BarButtonItem> backItem(std::function<void()> back);
// The translucent bar look; the tab frame's notices are kept away.
void applyOnAppear(platform::ViewController& screen);

}  // namespace QuestionsLook
