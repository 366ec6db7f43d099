/*
 * Builds layer animations for a view and serves as the delegate that reacts when they start and
 * stop. Every animation made here passes through prepare, which keeps it attached after it ends
 * and makes this factory its delegate. prepare also tags it with a weak reference to the view, a
 * name and an In, Out or Active type. When an animation starts, an In type unhides its view. When
 * it stops, an Out type hides it, the view drops it by name, and any observer stored by observe is
 * called while its owner lives. Entrances and exits combine basic, keyframe and group animations;
 * the effects repeat without end.
 */
#include "UIExtensions/Animation/SEAnimationFactory.h"

#include <cmath>
#include <limits>

#include "Platform/Animation/AnimationGroup.h"
#include "Platform/Animation/BasicAnimation.h"
#include "Platform/Animation/KeyframeAnimation.h"

using platform::Animation;
using platform::AnimationGroup;
using platform::BasicAnimation;
using platform::FillMode;
using platform::KeyframeAnimation;
using platform::TimingFunction;
using platform::View;

namespace {

// Name tag of the scale steps inside the drop and swirl groups.
const QString kSEAnimationScale = QStringLiteral("kSEAnimationScale");

// The layer's constants are single-precision numbers.
constexpr float kFullTurn = 6.2831855f;
// The size drop and swirl animations shrink to or grow from.
constexpr float kSmallestScale = 0.01f;
// As a repeat count, infinity makes an effect repeat until it is removed.
constexpr double kForever = std::numeric_limits<double>::infinity();
// Single-precision constants widened to double, so they carry the float's rounding.
constexpr double kBounceInPlaceDuration = double(0.6f);
constexpr double kPulseDuration = double(0.4f);
constexpr double kWiggleTurnDuration = double(0.16f);
constexpr double kWiggleShiftDuration = double(0.08f);
// Points by which a bounce overshoots the view's centre.
constexpr double kBounceDistance = 10;

std::shared_ptr<View> viewOf(const Animation& animation) {
    // Null once the view is gone; both handlers then return without doing anything.
    return animation.valueAs<std::weak_ptr<View>>(kSEAnimationKeyView).lock();
}

// Calls the observer stored under `selectorKey`, while its owner lives.
void tellObserver(Animation& animation, const QString& selectorKey, View& view) {
    const auto owner = animation.valueAs<std::weak_ptr<void>>(kSEAnimationKeyDelegate);
    const auto callback = animation.valueAs<SEAnimationObserver::Callback>(selectorKey);
    // An expired owner means the object the callbacks belong to was destroyed, so they are
    // skipped.
    if (owner.expired() || !callback) {
        return;
    }
    callback(animation, view);
}

}  // namespace

SEAnimationFactory& SEAnimationFactory::sharedInstance() {
    // Leaving it undeleted keeps the delegate pointer valid for every animation that still refers
    // to it.
    static SEAnimationFactory* instance = new SEAnimationFactory();  // lives for the process
    return *instance;
}

void SEAnimationFactory::prepare(Animation& animation, View& view, const QString& name,
                                 const QString& type) const {
    // Together with the fill mode, keeping the animation after it ends holds its final value on
    // screen until animationDidStop removes it by name.
    animation.setRemovedOnCompletion(false);
    // The delegate slot takes a non-const pointer; the factory keeps no per-animation state,
    // because the values set below carry it.
    animation.setDelegate(const_cast<SEAnimationFactory*>(this));
    // A weak reference, so a running animation does not keep its view alive.
    animation.setValue(kSEAnimationKeyView, std::weak_ptr<View>(view.self()));
    animation.setValue(kSEAnimationKeyName, name);
    animation.setValue(kSEAnimationKeyType, type);
}

void SEAnimationFactory::observe(Animation& animation, const SEAnimationObserver& observer) {
    // With neither callback there is nothing to call, so not even the owner is stored.
    if (!observer.onStart && !observer.onStop) {
        return;  // nobody to tell
    }
    // tellObserver reads this back as a weak pointer to decide whether the callbacks may still
    // run.
    animation.setValue(kSEAnimationKeyDelegate, observer.owner);
    if (observer.onStart) {
        animation.setValue(kSEAnimationKeyStartSelector, observer.onStart);
    }
    if (observer.onStop) {
        animation.setValue(kSEAnimationKeyStopSelector, observer.onStop);
    }
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::basic(View& view, const QString& keyPath,
                                                           const QVariant& from, const QVariant& to,
                                                           double duration, const QString& name,
                                                           const QString& type) const {
    // The shared builder for every single-value animation: from, to and duration, then the tags
    // from prepare.
    auto animation = BasicAnimation::make(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(duration);
    // Both modes keep the start value shown before the animation begins and the end value after
    // it, so the view does not jump.
    animation->setFillMode(FillMode::Both);
    prepare(*animation, view, name, type);
    return animation;
}

// --------------------------------------------------------------- geometry

QPointF SEAnimationFactory::outOfBoundsCenterForView(const View& view, qint32 direction,
                                                     const QRectF& r) const {
    const QPointF c = view.center();
    const double w = view.bounds().width(), h = view.bounds().height();
    // Example: a 40 by 20 view and r = (0, 0, 300, 200) give left -20, right 320, top -10 and
    // bottom 210, placing the view just outside that edge.
    const double left = r.x() - w / 2, right = r.x() + r.width() + w / 2;
    const double top = r.y() - h / 2, bottom = r.y() + r.height() + h / 2;
    // Sideways directions keep the current y and vertical ones the current x; an unknown direction
    // gives (0, 0).
    switch (direction) {
        case SEAnimationDirectionTop:
            return {c.x(), top};
        case SEAnimationDirectionRight:
            return {right, c.y()};
        case SEAnimationDirectionBottom:
            return {c.x(), bottom};
        case SEAnimationDirectionLeft:
            return {left, c.y()};
        case SEAnimationDirectionTopLeft:
            return {left, top};
        case SEAnimationDirectionTopRight:
            return {right, top};
        case SEAnimationDirectionBottomLeft:
            return {left, bottom};
        case SEAnimationDirectionBottomRight:
            return {right, bottom};
        default:
            return {0, 0};
    }
}

QPointF SEAnimationFactory::bounceCenterForView(const View& view, qint32 direction) const {
    // The overshoot lies 10 points from the centre, away from the entry edge; e.g., centre (100,
    // 100) from the top-left gives (110, 110).
    const QPointF c = view.center();
    const double d = kBounceDistance;
    switch (direction) {
        case SEAnimationDirectionTop:
            return c + QPointF(0, d);
        case SEAnimationDirectionRight:
            return c + QPointF(-d, 0);
        case SEAnimationDirectionBottom:
            return c + QPointF(0, -d);
        case SEAnimationDirectionLeft:
            return c + QPointF(d, 0);
        case SEAnimationDirectionTopLeft:
            return c + QPointF(d, d);
        case SEAnimationDirectionTopRight:
            return c + QPointF(-d, d);
        case SEAnimationDirectionBottomLeft:
            return c + QPointF(d, -d);
        case SEAnimationDirectionBottomRight:
            return c + QPointF(-d, -d);
        default:
            return {0, 0};
    }
}

// ------------------------------------------------------ entrances and exits

SEAnimationFactory::AnimationPtr SEAnimationFactory::fadeIn(View& view, double duration,
                                                            const SEAnimationObserver& observer) {
    auto a = basic(view, QStringLiteral("opacity"), 0.0, 1.0, duration, kSEAnimationFadeIn,
                   kSEAnimationTypeIn);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::fadeOut(View& view, double duration,
                                                             const SEAnimationObserver& observer) {
    auto a = basic(view, QStringLiteral("opacity"), 1.0, 0.0, duration, kSEAnimationFadeOut,
                   kSEAnimationTypeOut);
    // Replaces the Both mode set by basic: only the fully clear end value is held afterwards.
    a->setFillMode(FillMode::Forwards);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::dropIn(View& view, double duration,
                                                            const SEAnimationObserver& observer) {
    // Each child carries its own name and delegate tags; the group supplies the shared timing, and
    // the view shrinks from twice its size while fading in.
    auto a = groupWithAnimations({fadeIn(view, duration), scale(view, 2.0f, 1.0f, duration)},
                                 duration, view, kSEAnimationDropIn, kSEAnimationTypeIn);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::dropOut(View& view, double duration,
                                                             const SEAnimationObserver& observer) {
    auto a =
        groupWithAnimations({fadeOut(view, duration), scale(view, 1.0f, kSmallestScale, duration)},
                            duration, view, kSEAnimationDropOut, kSEAnimationTypeOut);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::swirlIn(View& view, double duration,
                                                             const SEAnimationObserver& observer) {
    // One full turn, played once, while growing from the smallest scale; swirlOut runs the same
    // turn while shrinking.
    auto a =
        groupWithAnimations({rotate(view, duration), scale(view, kSmallestScale, 1.0f, duration)},
                            duration, view, kSEAnimationSwirlIn, kSEAnimationTypeIn);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::swirlOut(View& view, double duration,
                                                              const SEAnimationObserver& observer) {
    auto a =
        groupWithAnimations({rotate(view, duration), scale(view, 1.0f, kSmallestScale, duration)},
                            duration, view, kSEAnimationSwirlOut, kSEAnimationTypeOut);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::slide(View& view, qint32 direction,
                                                           const View& boundary, double duration,
                                                           bool in) {
    // The rectangle left or entered is the boundary view's bounds.
    const QPointF outside = outOfBoundsCenterForView(view, direction, boundary.bounds());
    const QPointF centre = view.center();
    // Sliding in runs from the outside point to the current centre; sliding out uses the same two
    // points the other way.
    return basic(view, QStringLiteral("position"), in ? outside : centre, in ? centre : outside,
                 duration, in ? kSEAnimationSlideIn : kSEAnimationSlideOut,
                 in ? kSEAnimationTypeIn : kSEAnimationTypeOut);
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::slideIn(View& view, qint32 direction,
                                                             const View& boundary, double duration,
                                                             const SEAnimationObserver& observer) {
    auto a = slide(view, direction, boundary, duration, true);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::slideOut(View& view, qint32 direction,
                                                              const View& boundary, double duration,
                                                              const SEAnimationObserver& observer) {
    auto a = slide(view, direction, boundary, duration, false);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::bouncePath(View& view, qint32 direction,
                                                                const View& boundary,
                                                                double duration, bool in) {
    const QPointF outside = outOfBoundsCenterForView(view, direction, boundary.bounds());
    const QPointF overshoot = bounceCenterForView(view, direction);
    const QPointF centre = view.center();
    // Entering goes outside, overshoot, centre; leaving goes centre, overshoot, outside, so an
    // exit first moves away from the side it leaves by.
    QPainterPath path(in ? outside : centre);
    path.lineTo(overshoot);
    path.lineTo(in ? centre : outside);
    auto a = KeyframeAnimation::make(QStringLiteral("position"));
    a->setPath(path);
    a->setDuration(duration);
    // One ease-in-ease-out curve spans the whole three-point path.
    a->setTimingFunction(TimingFunction::easeInEaseOut());
    a->setFillMode(FillMode::Both);
    prepare(*a, view, in ? kSEAnimationBounceIn : kSEAnimationBounceOut,
            in ? kSEAnimationTypeIn : kSEAnimationTypeOut);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::bounceIn(View& view, qint32 direction,
                                                              const View& boundary, double duration,
                                                              const SEAnimationObserver& observer) {
    auto a = bouncePath(view, direction, boundary, duration, true);
    observe(*a, observer);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::bounceOut(
    View& view, qint32 direction, const View& boundary, double duration,
    const SEAnimationObserver& observer) {
    auto a = bouncePath(view, direction, boundary, duration, false);
    observe(*a, observer);
    return a;
}

// ------------------------------------------------------------------ effects

SEAnimationFactory::AnimationPtr SEAnimationFactory::rotate(View& view, qint32 spinDirection,
                                                            double timePerSpin) {
    // Clockwise spins by a positive full turn; any other value spins by a negative one.
    const double turn = spinDirection == SEAnimationSpinClockwise ? kFullTurn : -kFullTurn;
    auto a = basic(view, QStringLiteral("transform.rotation.z"), 0.0, turn, timePerSpin,
                   kSEAnimationRotate, kSEAnimationTypeActive);
    // Linear timing keeps the spin speed even from one repeat to the next.
    a->setTimingFunction(TimingFunction::linear());
    a->setRepeatCount(kForever);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::bounce(View& view, float height) {
    const QPointF c = view.center();
    // Moves height points along y and back, each leg taking kBounceInPlaceDuration, repeating
    // without end.
    auto a = basic(view, QStringLiteral("position"), c, QPointF(c.x(), c.y() - height),
                   kBounceInPlaceDuration, kSEAnimationBounce, kSEAnimationTypeActive);
    a->setAutoreverses(true);
    a->setRepeatCount(kForever);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::pulse(View& view, float smallestScale,
                                                           float largestScale) {
    // Scales from smallestScale to largestScale and back at an even rate, each leg taking
    // kPulseDuration.
    auto a = basic(view, QStringLiteral("transform.scale"), double(smallestScale),
                   double(largestScale), kPulseDuration, kSEAnimationPulse, kSEAnimationTypeActive);
    a->setTimingFunction(TimingFunction::linear());
    a->setAutoreverses(true);
    a->setRepeatCount(kForever);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::wiggle(View& view, float largestAngleDegrees,
                                                            float largestShift) {
    // Example: 10 degrees gives about 0.1745 radians, so the turn swings between -0.1745 and
    // 0.1745.
    const float angle = float(double(largestAngleDegrees) * M_PI / 180);
    auto turn =
        basic(view, QStringLiteral("transform.rotation.z"), double(-angle), double(angle),
              kWiggleTurnDuration, QStringLiteral("rotateLeftRight"), kSEAnimationTypeActive);
    turn->setTimingFunction(TimingFunction::linear());
    turn->setAutoreverses(true);
    turn->setRepeatCount(kForever);
    // Each shift leg takes half as long as a turn leg, so the view bobs there and back in the time
    // the turn takes one way.
    auto shift = basic(view, QStringLiteral("transform.translation.y"), double(-largestShift),
                       double(largestShift), kWiggleShiftDuration, QStringLiteral("upDown"),
                       kSEAnimationTypeActive);
    shift->setAutoreverses(true);
    shift->setRepeatCount(kForever);
    // The group lasts one turn leg, then reverses and repeats; stopping removes it under the
    // wiggle name.
    auto group = groupWithAnimations({turn, shift}, kWiggleTurnDuration, view, kSEAnimationWiggle,
                                     kSEAnimationTypeActive);
    group->setAutoreverses(true);
    group->setRepeatCount(kForever);
    return group;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::scale(View& view, float from, float to,
                                                           double duration) {
    return basic(view, QStringLiteral("transform.scale"), double(from), double(to), duration,
                 kSEAnimationScale, kSEAnimationTypeActive);
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::rotate(View& view, double duration) {
    return basic(view, QStringLiteral("transform.rotation.z"), 0.0, double(kFullTurn), duration,
                 kSEAnimationRotate, kSEAnimationTypeActive);
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::move(View& view, const QPointF& point,
                                                          double duration) {
    // Starts from the position in the view's model, moves at an even rate and holds the target
    // afterwards.
    auto a = basic(view, QStringLiteral("position"), view.model().position, point, duration,
                   kSEAnimationMoveTo, kSEAnimationTypeActive);
    a->setTimingFunction(TimingFunction::linear());
    a->setFillMode(FillMode::Forwards);
    return a;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::moveFrom(const QPointF&, const QPointF&,
                                                              double) {
    return nullptr;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::moveAlongPath(const QPainterPath&, double) {
    return nullptr;
}

SEAnimationFactory::AnimationPtr SEAnimationFactory::groupWithAnimations(
    const std::vector<AnimationPtr>& animations, double duration, View& view, const QString& name,
    const QString& type) {
    auto group = AnimationGroup::make();
    group->setAnimations(animations);
    group->setDuration(duration);
    // Every group gets the same ease-in-ease-out curve and holds its first and last values around
    // its run.
    group->setTimingFunction(TimingFunction::easeInEaseOut());
    group->setFillMode(FillMode::Both);
    prepare(*group, view, name, type);
    return group;
}

// ------------------------------------------------------------ start and stop

void SEAnimationFactory::animationDidStart(Animation& animation) {
    auto view = viewOf(animation);
    if (!view) {
        return;
    }
    // Only entrances change visibility at the start: a hidden view shows as it comes in.
    if (animation.valueAs<QString>(kSEAnimationKeyType) == kSEAnimationTypeIn) {
        view->setHidden(false);
    }
    tellObserver(animation, kSEAnimationKeyStartSelector, *view);
}

void SEAnimationFactory::animationDidStop(Animation& animation, bool) {
    auto view = viewOf(animation);
    if (!view) {
        return;
    }
    // Keeps the animation alive for the rest of this method, even if removing it from the view
    // drops the last other reference.
    auto keep = animation.shared_from_this();
    if (animation.valueAs<QString>(kSEAnimationKeyType) == kSEAnimationTypeOut) {
        // Exits leave their view hidden before the held end value is taken away.
        view->setHidden(true);
    }
    view->removeAnimation(animation.valueAs<QString>(kSEAnimationKeyName));
    // The observer runs last, once the view's visibility and animations are settled.
    tellObserver(animation, kSEAnimationKeyStopSelector, *view);
}
