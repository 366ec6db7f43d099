#pragma once

#include <QSizeF>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Screens/Window.h"

namespace platform {

// The app's one key window as the screens see it: a root screen that can be
// replaced, the screens it presents, and overlays (toasts, cards, progress
// overlays) above all of them.
//
// Replacing the root lets the old one disappear (its appearance hooks run
// when the window is visible), takes its view and everything it presented
// off the window, ends its timers and bound callbacks (tearDown) and drops
// the window's reference, so the old tree is released.
class KeyWindow {
  public:
    explicit KeyWindow(const QSizeF& size = QSizeF());
    ~KeyWindow();
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    // The key window made visible last, or none.
    static KeyWindow* current();
    // The live key window that shows `view`, or none when the view is in no
    // key window.
    static KeyWindow* containing(const View& view);

    Window& window() { return window_; }
    void makeKeyAndVisible();
    bool isVisible() const { return visible_; }

    void setRootViewController(ViewController::Ptr root);
    ViewController* rootViewController() const { return root_.get(); }
    // The root, or the last screen it presents (through the whole chain).
    ViewController* topViewController() const;

    // Holds the root's view and the presented screens' views.
    View& contentView() { return *content_; }
    // Above every screen; touches outside overlays go through.
    View& overlayView() { return *overlays_; }
    void addOverlay(View::Ptr view);

  private:
    Window window_;
    View::Ptr container_;
    View::Ptr content_;
    View::Ptr overlays_;
    ViewController::Ptr root_;
    bool visible_ = false;
};

}  // namespace platform
