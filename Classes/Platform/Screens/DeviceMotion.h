#pragma once

#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/ViewController.h"

namespace platform {

// The device's motion sensor: a shake of the phone. On the desktop the key
// window's Ctrl+Shift+Z is a shake; tests and tools call shake().
//
// A motion goes to the responding screen of the window: the screen on top
// (the last one presented, else the root), followed down through the top of
// a navigation stack and the selected tab; when that screen cannot become
// first responder, its parents are asked in turn. A window whose screens all
// decline drops the motion. Main thread only.
class DeviceMotion {
  public:
    // The screen that takes the window's motions now, or none.
    static ViewController* responder(KeyWindow& window);

    // Delivers the start or the end of a motion; false when no screen took it
    // (or there is no window).
    static bool motionBegan(EventSubtype motion, KeyWindow* window = KeyWindow::current());
    static bool motionEnded(EventSubtype motion, KeyWindow* window = KeyWindow::current());
    // A whole shake: its start, then its end, to the same screen.
    static bool shake(KeyWindow* window = KeyWindow::current());
};

}  // namespace platform
