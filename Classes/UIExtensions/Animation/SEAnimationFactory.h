#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationDelegate.h"
#include "Platform/Views/View.h"

// Names of the factory's animations; the view operations of
// UIView::SEAnimations also use them as layer keys.
inline const QString kSEAnimationFadeIn = QStringLiteral("kSEAnimationFadeIn");
inline const QString kSEAnimationFadeOut = QStringLiteral("kSEAnimationFadeOut");
inline const QString kSEAnimationDropIn = QStringLiteral("kSEAnimationDropIn");
inline const QString kSEAnimationDropOut = QStringLiteral("kSEAnimationDropOut");
inline const QString kSEAnimationSwirlIn = QStringLiteral("kSEAnimationSwirlIn");
inline const QString kSEAnimationSwirlOut = QStringLiteral("kSEAnimationSwirlOut");
inline const QString kSEAnimationSlideIn = QStringLiteral("kSEAnimationSlideIn");
inline const QString kSEAnimationSlideOut = QStringLiteral("kSEAnimationSlideOut");
inline const QString kSEAnimationBounceIn = QStringLiteral("kSEAnimationBounceIn");
inline const QString kSEAnimationBounceOut = QStringLiteral("kSEAnimationBounceOut");
inline const QString kSEAnimationRotate = QStringLiteral("kSEAnimationRotate");
inline const QString kSEAnimationPulse = QStringLiteral("kSEAnimationPulse");
inline const QString kSEAnimationBounce = QStringLiteral("kSEAnimationBounce");
inline const QString kSEAnimationWiggle = QStringLiteral("kSEAnimationWiggle");
inline const QString kSEAnimationMoveTo = QStringLiteral("kSEAnimationMoveTo");

// Kinds: entrances show their view as they start, exits hide it as they stop.
inline const QString kSEAnimationTypeIn = QStringLiteral("kSEAnimationTypeIn");
inline const QString kSEAnimationTypeOut = QStringLiteral("kSEAnimationTypeOut");
inline const QString kSEAnimationTypeActive = QStringLiteral("kSEAnimationTypeActive");

// Keyed values every animation of the factory carries (Animation::value).
inline const QString kSEAnimationKeyView = QStringLiteral("kSEAnimationKeyView");
inline const QString kSEAnimationKeyName = QStringLiteral("kSEAnimationKeyName");
inline const QString kSEAnimationKeyType = QStringLiteral("kSEAnimationKeyType");
inline const QString kSEAnimationKeyDelegate = QStringLiteral("kSEAnimationKeyDelegate");
inline const QString kSEAnimationKeyStartSelector = QStringLiteral("kSEAnimationKeyStartSelector");
inline const QString kSEAnimationKeyStopSelector = QStringLiteral("kSEAnimationKeyStopSelector");

// The side of a boundary through which a view enters or leaves.
enum SEAnimationDirection : qint32 {
    SEAnimationDirectionTop = 0,
    SEAnimationDirectionRight = 1,
    SEAnimationDirectionBottom = 2,
    SEAnimationDirectionLeft = 3,
    SEAnimationDirectionTopLeft = 4,
    SEAnimationDirectionTopRight = 5,
    SEAnimationDirectionBottomLeft = 6,
    SEAnimationDirectionBottomRight = 7,
};

// 0 turns clockwise on screen; any other value counter-clockwise.
enum SEAnimationSpinDirection : qint32 {
    SEAnimationSpinClockwise = 0,
    SEAnimationSpinCounterClockwise = 1,
};

// Whom an entrance or exit tells when it starts and when it stops. `owner`
// is the lifetime token of the object told (Lifetime::token()): once it has
// expired, or when it was never set, neither call is made. Either call may be
// empty; an empty one is not stored and never called.
struct SEAnimationObserver {
    using Callback = std::function<void(platform::Animation&, platform::View&)>;
    std::weak_ptr<void> owner;
    Callback onStart;
    Callback onStop;
};

// Builds ready-made layer animations for a view: five entrances (fade, drop,
// swirl, slide, bounce), the five matching exits, four endless effects (spin,
// bounce in place, pulse, wiggle), a scale, a single turn and a move.
//
// Each builder returns a new animation not attached to any layer; the caller
// adds it (UIView::SEAnimations does so under the animation's name). The
// factory is the delegate of every animation it makes: when an entrance
// starts its view is shown; when any of them stops, run to its end or cut
// short, an exit hides its view, the animation under its name is removed
// from the view and the observer's onStop is called once. Animations refer
// to their view weakly (the view owns its animations): a view destroyed while
// it animates ends them without any call.
//
// One process-wide instance, created on first use (thread-safe) and never
// destroyed; everything else runs on the main thread.
class SEAnimationFactory : public platform::AnimationDelegate {
  public:
    using AnimationPtr = std::shared_ptr<platform::Animation>;

    static SEAnimationFactory& sharedInstance();

    // Entrances and exits. The boundary view of slides and bounces is meant
    // to cover the view's superview from the same origin: its bounds are the
    // rectangle the view enters from or leaves to.
    AnimationPtr fadeIn(platform::View& view, double duration,
                        const SEAnimationObserver& observer = {});
    AnimationPtr fadeOut(platform::View& view, double duration,
                         const SEAnimationObserver& observer = {});
    AnimationPtr dropIn(platform::View& view, double duration,
                        const SEAnimationObserver& observer = {});
    AnimationPtr dropOut(platform::View& view, double duration,
                         const SEAnimationObserver& observer = {});
    AnimationPtr swirlIn(platform::View& view, double duration,
                         const SEAnimationObserver& observer = {});
    AnimationPtr swirlOut(platform::View& view, double duration,
                          const SEAnimationObserver& observer = {});
    AnimationPtr slideIn(platform::View& view, qint32 direction, const platform::View& boundary,
                         double duration, const SEAnimationObserver& observer = {});
    AnimationPtr slideOut(platform::View& view, qint32 direction, const platform::View& boundary,
                          double duration, const SEAnimationObserver& observer = {});
    AnimationPtr bounceIn(platform::View& view, qint32 direction, const platform::View& boundary,
                          double duration, const SEAnimationObserver& observer = {});
    AnimationPtr bounceOut(platform::View& view, qint32 direction, const platform::View& boundary,
                           double duration, const SEAnimationObserver& observer = {});

    // Endless effects (removed by the view's stop operations).
    AnimationPtr rotate(platform::View& view, qint32 spinDirection, double timePerSpin);
    AnimationPtr bounce(platform::View& view, float height);
    AnimationPtr pulse(platform::View& view, float smallestScale, float largestScale);
    AnimationPtr wiggle(platform::View& view, float largestAngleDegrees, float largestShift);

    // Effects that end by themselves.
    AnimationPtr scale(platform::View& view, float from, float to, double duration);
    AnimationPtr rotate(platform::View& view, double duration);  // one full turn
    AnimationPtr move(platform::View& view, const QPointF& point, double duration);
    // These two build nothing and return null.
    AnimationPtr moveFrom(const QPointF& from, const QPointF& to, double duration);
    AnimationPtr moveAlongPath(const QPainterPath& path, double duration);

    // Where the view's centre lies for the view to sit just outside `boundary`
    // on the named side; (0, 0) for a direction outside 0…7.
    QPointF outOfBoundsCenterForView(const platform::View& view, qint32 direction,
                                     const QRectF& boundary) const;
    // The view's centre moved 10 points away from the named side; (0, 0) for
    // a direction outside 0…7.
    QPointF bounceCenterForView(const platform::View& view, qint32 direction) const;

    // A group of `animations` over `duration`, ease in and out, carrying the
    // view, name and type; only the group itself reaches the factory.
    AnimationPtr groupWithAnimations(const std::vector<AnimationPtr>& animations, double duration,
                                     platform::View& view, const QString& name,
                                     const QString& type);

    void animationDidStart(platform::Animation& animation) override;
    void animationDidStop(platform::Animation& animation, bool finished) override;

  private:
    SEAnimationFactory() = default;
    // The settings every animation of the factory shares.
    void prepare(platform::Animation& animation, platform::View& view, const QString& name,
                 const QString& type) const;
    static void observe(platform::Animation& animation, const SEAnimationObserver& observer);
    AnimationPtr basic(platform::View& view, const QString& keyPath, const QVariant& from,
                       const QVariant& to, double duration, const QString& name,
                       const QString& type) const;
    AnimationPtr slide(platform::View& view, qint32 direction, const platform::View& boundary,
                       double duration, bool in);
    AnimationPtr bouncePath(platform::View& view, qint32 direction, const platform::View& boundary,
                            double duration, bool in);
};
