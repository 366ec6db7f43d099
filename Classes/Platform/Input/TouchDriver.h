#pragma once

#include <QPointF>
#include <QString>

#include <memory>

#include "Platform/Input/TouchDispatcher.h"

namespace platform {

class View;
class Window;

// Plays finger input into a window (or a bare view tree) for tests and tools:
// taps, drags, swipes, long presses and two-finger pinches, with the time
// between events taken from the main queue's clock (moved forward in virtual
// time, waited for in real time). Points are window coordinates unless a
// view is given (then the view's centre or a point in the view's bounds).
class TouchDriver {
  public:
    explicit TouchDriver(Window& window);
    // Drives a view tree without a window: `root` is the tree's root view.
    explicit TouchDriver(View& root);
    ~TouchDriver();

    void tap(const QPointF& point, int taps = 1);
    void tap(const View& view, int taps = 1);
    // Moves one finger from `from` to `to` in `steps` moves over `duration`.
    void drag(const QPointF& from, const QPointF& to, double duration = 0.3, int steps = 10);
    void swipe(const View& view, const QPointF& delta, double duration = 0.15);
    void longPress(const QPointF& point, double duration = 0.8);
    void longPress(const View& view, double duration = 0.8);
    // Two fingers around `center`, `startDistance` apart, ending `endDistance`
    // apart (horizontal).
    void pinch(const QPointF& center, double startDistance, double endDistance,
               double duration = 0.3, int steps = 10);

    // Single events (finger 0 unless named).
    void down(const QPointF& point, int finger = 0);
    void move(const QPointF& point, int finger = 0);
    void up(const QPointF& point, int finger = 0);

    // Lets `seconds` pass on the main queue's clock.
    static void wait(double seconds);
    static QPointF centerOf(const View& view);

    // Typing for the first responder (what the keyboard would send).
    bool type(const QString& text);
    bool backspace();
    bool pressReturn();

  private:
    TouchDispatcher& dispatcher();

    Window* window_ = nullptr;
    std::unique_ptr<TouchDispatcher> own_;
};

}  // namespace platform
