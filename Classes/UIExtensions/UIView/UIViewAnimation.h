#pragma once

#include <QPointF>

#include <functional>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Views/View.h"

// Ready-made block animations of a view: moves, an overshooting move, turns,
// scales, endless spins, curls, a draining exit, an opacity change and a
// pulse. Durations and factors are single-precision, as the callers give
// them. Every chain and timer holds the view weakly: a view that is gone ends
// it. Main thread only; all timing runs on the main queue's clock.
namespace UIView::Animation {

// Moves the frame's origin to `point` (size kept); `done`, when given, is
// called once when the move ends, run to its end or cut short.
void moveTo(platform::View& view, const QPointF& point, float duration, float delay,
            platform::AnimationOptions options, std::function<void()> done = {});

// An overshooting move: with snapBack the view first runs 10 points past the
// point on each axis it moves along (0.3 s), then settles on it (0.1 s);
// without, it moves straight there in 0.3 s.
void raceTo(platform::View& view, const QPointF& point, bool snapBack);
inline constexpr double kRaceDuration = 0.3;
inline constexpr double kSnapBackDuration = 0.1;
inline constexpr double kOvershoot = 10;

// Turns the current transform by `degrees` (linear, no delay).
void rotate(platform::View& view, qint32 degrees, float seconds);
// Scales the current transform by x and y (linear, no delay).
void scale(platform::View& view, float seconds, float x, float y);
// Endless spins: a quarter turn every seconds / 4, forever.
void spinClockwise(platform::View& view, float seconds);
void spinCounterClockwise(platform::View& view, float seconds);

// The opacity becomes 1 (curlDown) or 0 (curlUpAndAway) over the seconds.
void curlDown(platform::View& view, float seconds);
void curlUpAndAway(platform::View& view, float seconds);

// Shrinks, turns and fades the view in 20 ticks, seconds / 50 apart, then
// removes it from its superview. The view's tag counts the ticks down.
void drainAway(platform::View& view, float seconds);
inline constexpr int kDrainTicks = 20;
// One tick of drainAway; returns false once the view is drained and removed.
bool drainTick(platform::View& view);

// The opacity becomes `alpha` over the seconds (linear, no delay).
void changeAlpha(platform::View& view, float alpha, float seconds);
// Fades to 0.3 and back to 1 in the seconds; again and again when
// continuously is set.
void pulse(platform::View& view, float seconds, bool continuously);

}  // namespace UIView::Animation
