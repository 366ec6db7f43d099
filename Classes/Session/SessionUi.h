#pragma once

#include <QString>

#include <functional>

namespace platform {
class ViewController;
}

// What the session shows on screen: short notices (toasts) on a screen, and
// the screen that reports the profile save (the tab frame). The session sits
// below the interface kit and the app, so the app installs these at start-up
// (AppScreens::registerAll); until then notices go nowhere and there is no
// tab frame. Main thread only.
struct SessionUi {
    std::function<void(platform::ViewController* screen, const QString& text)> showNotification;
    std::function<platform::ViewController*()> tabFrame;

    static void install(SessionUi ui);
    static const SessionUi& current();

    // Shorthands that do nothing while nothing is installed.
    static void notify(platform::ViewController* screen, const QString& text);
    static platform::ViewController* currentTabFrame();
};
