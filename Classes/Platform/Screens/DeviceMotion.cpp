/*
 * Routes motion events to a single screen of a key window. responder() descends from the window's
 * top screen through navigation tops and selected tabs, then climbs the parents to the first
 * screen that can become first responder. The three entry points deliver the start, the end or
 * both halves of a motion to that screen.
 */
#include "Platform/Screens/DeviceMotion.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"

namespace platform {

namespace {

// The screen shown inside a container: the top of a stack, the selected tab.
ViewController* shownChild(ViewController& screen) {
    // Any other screen ends the descent, including a container of another kind.
    if (auto* nav = dynamic_cast<NavigationController*>(&screen)) {
        return nav->topViewController();
    }
    if (auto* tabs = dynamic_cast<TabBarController*>(&screen)) {
        return tabs->selectedViewController();
    }
    return nullptr;
}

}  // namespace

ViewController* DeviceMotion::responder(KeyWindow& window) {
    ViewController* screen = window.topViewController();
    if (screen == nullptr) {
        return nullptr;
    }
    // The descent stops at a screen with no shown child; a tab bar whose selected tab is a
    // navigation stack ends at the top of that stack.
    while (ViewController* child = shownChild(*screen)) {
        screen = child;
    }
    // The climb starts at the deepest screen, so an inner screen is asked before the containers
    // around it.
    for (ViewController* candidate = screen; candidate != nullptr;
         candidate = candidate->parentViewController()) {
        if (candidate->canBecomeFirstResponder()) {
            return candidate;
        }
    }
    return nullptr;
}

bool DeviceMotion::motionBegan(EventSubtype motion, KeyWindow* window) {
    ViewController* screen = window ? responder(*window) : nullptr;
    if (screen == nullptr) {
        return false;
    }
    screen->motionBegan(motion);
    return true;
}

bool DeviceMotion::motionEnded(EventSubtype motion, KeyWindow* window) {
    ViewController* screen = window ? responder(*window) : nullptr;
    if (screen == nullptr) {
        return false;
    }
    screen->motionEnded(motion);
    return true;
}

bool DeviceMotion::shake(KeyWindow* window) {
    ViewController* screen = window ? responder(*window) : nullptr;
    if (screen == nullptr) {
        return false;
    }
    // The screen may leave while it handles the start.
    std::weak_ptr<ViewController> weak = screen->self();
    screen->motionBegan(EventSubtype::MotionShake);
    if (auto alive = weak.lock()) {
        alive->motionEnded(EventSubtype::MotionShake);
    }
    return true;
}

}  // namespace platform
