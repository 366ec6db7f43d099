#pragma once

#include <QString>

#include <functional>

#include "Platform/Views/View.h"

// Class operations that zoom, press, fade, move or turn a view with the
// platform's default curve and no delay, and four that set up a frame,
// rounded corners, shadows and a background pattern.
//
// Nothing waits: a caller that needs to act once an animation is over passes
// `then`, which is called once on the main queue when it ends (run to its end
// or cut short); the main thread never blocks and nothing re-enters the run
// loop. Main thread only.
class Animations {
  public:
    using Then = std::function<void()>;

    Animations() = delete;

    // Scale 0 at once, then to the identity over the duration.
    static void zoomIn(platform::View& view, float duration, Then then = {});
    // A press: to the identity over the duration (from a scale of 1.05).
    static void buttonPressAnimate(platform::View& view, float duration, Then then = {});
    // Opacity 0 at once, then to 1 (fadeOut: 1, then to 0).
    static void fadeIn(platform::View& view, float duration, Then then = {});
    static void fadeOut(platform::View& view, float duration, Then then = {});
    // Moves the centre by `length` points.
    static void moveLeft(platform::View& view, float duration, float length, Then then = {});
    static void moveRight(platform::View& view, float duration, float length, Then then = {});
    static void moveUp(platform::View& view, float duration, float length, Then then = {});
    static void moveDown(platform::View& view, float duration, float length, Then then = {});
    // The transform becomes a rotation of `degrees` (replacing any other).
    static void rotate(platform::View& view, float duration, qint32 degrees, Then then = {});

    // A white border 5 wide and a black shadow (0.8, offset (1, 3), radius 5);
    // the view stops clipping.
    static void frameAndShadow(platform::View& view);
    // The named image, stretched over the view's bounds in a picture of the
    // view's frame size, becomes the view's repeating background pattern.
    static void background(platform::View& view, const QString& imageName);
    // Corner radius 5, clipping to it.
    static void roundedCorners(platform::View& view);
    // "Trapezoidal", "Elliptical" or "Curl" shadows under the view; any other
    // type a plain one, and "NoShadow" a clear one.
    static void shadowOnView(platform::View& view, const QString& shadowType);

  private:
    static void animated(float duration, std::function<void()> changes, Then then);
};
