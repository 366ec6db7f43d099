#pragma once

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Screens/KeyWindow.h"

namespace platform {

// Drives the app the way a person would, for tests and tools: starts the
// application object on a key window, finds views by name (accessibility
// identifier, else the text a label or button shows), taps them, types into
// the first responder, moves the clock and writes PNGs of the window.
//
// The driver switches the main queue to virtual time; advance() is the only
// way time passes.
class ScreenDriver {
  public:
    explicit ScreenDriver(const QSizeF& size = QSizeF());
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    KeyWindow& keyWindow() { return window_; }

    // Launches the application object with the delegate on this window. The
    // root is the given screen, else the main storyboard's initial screen
    // when one is registered; the window shows after did finish launching.
    bool start(ApplicationDelegate* delegate, ViewController::Ptr root = nullptr,
               const QVariantMap& launchOptions = {});
    void setRoot(ViewController::Ptr root) { window_.setRootViewController(std::move(root)); }

    // Searches the whole window, overlays included; the front-most match wins.
    View* find(const QString& name);
    // Taps the middle of the view. False when the view is not there,
    // something else lies over that point, or a view that holds it takes no
    // touches.
    bool tap(View* view);
    bool tap(const QString& name);
    void tapAt(const QPointF& point);
    // Drags one finger from `from` to `to` (window points) in `steps` moves.
    void drag(const QPointF& from, const QPointF& to, int steps = 5);
    // The same, the moves spread evenly over `duration` seconds of the clock
    // (due work runs between them), so the finger lifts at the speed of the
    // drag: a short duration is a flick that keeps the content moving, a long
    // one a slow, realistic drag.
    void drag(const QPointF& from, const QPointF& to, double duration, int steps = 10);

    // Shakes the device (DeviceMotion): false when no screen took it.
    bool shake();

    bool type(const QString& text);
    bool pressReturn();

    // Moves the clock and lets due work and Qt's events run.
    void advance(double seconds);
    bool savePng(const QString& path);

  private:
    KeyWindow window_;
    ApplicationDelegate* delegate_ = nullptr;
};

}  // namespace platform
