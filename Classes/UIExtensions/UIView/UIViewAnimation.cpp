/*
 * Builds the ready-made animations on View::animate and the main-queue timer. Single animations
 * compose onto the view's current transform, or set its frame origin or its opacity. Chained ones
 * (spin, raceTo, pulse) start each next stage from the previous stage's completion, and the
 * draining exit ticks on a repeating timer. Chains capture the view as a weak pointer taken with
 * weak_from_this and stop once it no longer locks.
 */
#include "UIExtensions/UIView/UIViewAnimation.h"

#include <QTransform>

#include <cmath>
#include <memory>

#include "Platform/Core/MainQueue.h"

using platform::AnimationOptionAllowUserInteraction;
using platform::AnimationOptionCurveLinear;
using platform::AnimationOptionLayoutSubviews;
using platform::View;

namespace UIView::Animation {

namespace {

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kThreeQuarterTurns = 4.712389f;
constexpr double kDrainScale = 0.9;
constexpr double kDrainTurn = 0.314;
constexpr double kDrainFade = 0.98;
constexpr float kPulseLow = 0.3f;

// weak_from_this is empty for a view not owned by a shared_ptr, so a chain on such a view ends at
// its first check.
std::weak_ptr<View> weakOf(View& view) {
    return view.weak_from_this();
}

void setOrigin(View& view, const QPointF& origin) {
    view.setFrame(QRectF(origin, view.frame().size()));
}

// Rotates relative to the current transform, so two turns of 90 degrees add up to 180.
void turnBy(View& view, double radians, float seconds) {
    View::animate(seconds, 0, AnimationOptionCurveLinear, [&view, radians] {
        view.setTransform(QTransform(view.transform()).rotateRadians(radians));
    });
}

void spin(const std::weak_ptr<View>& weak, float seconds, float step) {
    auto view = weak.lock();
    if (!view) {
        return;
    }
    // Each quarter of the period animates one step. The completion starts the next step whatever
    // its finished flag says, so the spin ends only when the view is gone. With seconds = 2, a
    // step runs every 0.5 s.
    View::animate(
        seconds / 4, 0, AnimationOptionCurveLinear,
        [&] { view->setTransform(QTransform(view->transform()).rotateRadians(step)); },
        [weak, seconds, step](bool) { spin(weak, seconds, step); });
}

// Past the target by the overshoot on each axis the view moves along.
double overshoot(double target, double current) {
    // Because of truncation, a move under one point on an axis counts as no move there: target 100
    // from 40 gives 110, from 160 gives 90, and from 99.5 gives 100.
    const qint32 delta = qint32(target - current);  // truncated towards zero
    return delta < 0 ? target - kOvershoot : delta > 0 ? target + kOvershoot : target;
}

}  // namespace

void moveTo(View& view, const QPointF& point, float duration, float delay,
            platform::AnimationOptions options, std::function<void()> done) {
    View::animate(
        duration, delay, options, [&view, point] { setOrigin(view, point); },
        [done = std::move(done)](bool) {
            if (done) {
                done();
            }
        });
}

void raceTo(View& view, const QPointF& point, bool snapBack) {
    QPointF target = point;
    // With snapBack the first leg aims past the point; without it the target stays the point and
    // the completion does nothing more.
    if (snapBack) {
        const QPointF origin = view.frame().topLeft();
        target = QPointF(overshoot(point.x(), origin.x()), overshoot(point.y(), origin.y()));
    }
    View::animate(
        kRaceDuration, 0, AnimationOptionLayoutSubviews,
        [&view, target] { setOrigin(view, target); },
        [weak = weakOf(view), point, snapBack](bool) {
            auto v = weak.lock();
            if (!v || !snapBack) {
                return;
            }
            // The second leg settles on the real point and allows touches while it runs.
            View::animate(kSnapBackDuration, 0,
                          AnimationOptionLayoutSubviews | AnimationOptionAllowUserInteraction,
                          [&] { setOrigin(*v, point); });
        });
}

void rotate(View& view, qint32 degrees, float seconds) {
    // Degrees become radians through a float: 90 gives about 1.5707964.
    turnBy(view, double(float(degrees * M_PI / 180)), seconds);
}

void scale(View& view, float seconds, float x, float y) {
    View::animate(seconds, 0, AnimationOptionCurveLinear,
                  [&view, x, y] { view.setTransform(QTransform(view.transform()).scale(x, y)); });
}

void spinClockwise(View& view, float seconds) {
    spin(weakOf(view), seconds, kQuarterTurn);
}

void spinCounterClockwise(View& view, float seconds) {
    spin(weakOf(view), seconds, kThreeQuarterTurns);
}

void curlDown(View& view, float seconds) {
    View::animate(seconds, [&view] { view.setAlpha(1); });
}

void curlUpAndAway(View& view, float seconds) {
    View::animate(seconds, [&view] { view.setAlpha(0); });
}

bool drainTick(View& view) {
    // Each tick scales by 0.9, turns by 0.314 rad and keeps 98% of the opacity. After 20 ticks the
    // view is at about 0.12 of its size and 0.67 of its opacity.
    view.setTransform(
        QTransform(view.transform()).scale(kDrainScale, kDrainScale).rotateRadians(kDrainTurn));
    view.setAlpha(view.alpha() * kDrainFade);
    // The tag is the tick counter: a tick that finds the tag at 1 or below ends the drain.
    view.setTag(view.tag() - 1);
    if (view.tag() <= 0) {
        // A strong reference keeps the view alive through removeFromSuperview, even if the
        // superview held the only other one.
        auto keep = view.self();
        view.removeFromSuperview();
        return false;
    }
    return true;
}

void drainAway(View& view, float seconds) {
    view.setTag(kDrainTicks);
    // Ticks are seconds / 50 apart, so the 20 ticks take 0.4 × seconds: with 1 s the view is
    // removed after 0.4 s. The timer stops itself once the view is gone or drained.
    platform::Timer::scheduled(seconds / 50, true, [weak = weakOf(view)](platform::Timer& timer) {
        auto v = weak.lock();
        if (!v || !drainTick(*v)) {
            timer.invalidate();
        }
    });
}

void changeAlpha(View& view, float alpha, float seconds) {
    View::animate(seconds, 0, AnimationOptionCurveLinear, [&view, alpha] { view.setAlpha(alpha); });
}

void pulse(View& view, float seconds, bool continuously) {
    // Each half of the period is one linear leg: down to 0.3, then back up to 1.
    const float half = seconds / 2;
    View::animate(
        half, 0, AnimationOptionCurveLinear, [&view] { view.setAlpha(kPulseLow); },
        [weak = weakOf(view), half, seconds, continuously](bool) {
            auto v = weak.lock();
            if (!v) {
                return;
            }
            View::animate(
                half, 0, AnimationOptionCurveLinear, [&] { v->setAlpha(1.0); },
                [weak, seconds, continuously](bool) {
                    // A continuous pulse restarts the whole cycle after the upward leg, until the
                    // view is gone.
                    if (auto again = weak.lock(); again && continuously) {
                        pulse(*again, seconds, true);
                    }
                });
        });
}

}  // namespace UIView::Animation
