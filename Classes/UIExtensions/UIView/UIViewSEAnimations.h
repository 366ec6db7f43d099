#pragma once

#include <QPointF>

#include "Platform/Views/View.h"
#include "UIExtensions/Animation/SEAnimationFactory.h"

// Starts the animation factory's animations on a view: each operation asks
// SEAnimationFactory for the animation of this view and adds it to the view
// under the animation's name (kSEAnimation…), replacing one already running
// under that name. Entrances show the view as they start, exits hide it when
// they stop; the observer, when given, is told at the start and the stop.
namespace UIView::SEAnimations {

void animationFadeInWithDuration(platform::View& view, double duration,
                                 const SEAnimationObserver& observer = {});
void animationDropInWithDuration(platform::View& view, double duration,
                                 const SEAnimationObserver& observer = {});
void animationSwirlInWithDuration(platform::View& view, double duration,
                                  const SEAnimationObserver& observer = {});
void animationSlideInWithDirection(platform::View& view, qint32 direction,
                                   const platform::View& boundary, double duration,
                                   const SEAnimationObserver& observer = {});
void animationBounceInWithDirection(platform::View& view, qint32 direction,
                                    const platform::View& boundary, double duration,
                                    const SEAnimationObserver& observer = {});

void animationFadeOutWithDuration(platform::View& view, double duration,
                                  const SEAnimationObserver& observer = {});
void animationDropOutWithDuration(platform::View& view, double duration,
                                  const SEAnimationObserver& observer = {});
void animationSwirlOutWithDuration(platform::View& view, double duration,
                                   const SEAnimationObserver& observer = {});
void animationSlideOutWithDirection(platform::View& view, qint32 direction,
                                    const platform::View& boundary, double duration,
                                    const SEAnimationObserver& observer = {});
void animationBounceOutWithDirection(platform::View& view, qint32 direction,
                                     const platform::View& boundary, double duration,
                                     const SEAnimationObserver& observer = {});

// Endless effects and their stops (a stop ends the effect as cut short).
void animationStartPulseWithMinScale(platform::View& view, float smallest, float largest);
void animationStartBounceWithHeight(platform::View& view, float height);
void animationStartRotateWithTimePerSpin(platform::View& view, double timePerSpin,
                                         qint32 spinDirection);
// Turns between −2 and +2 degrees and shifts between −2 and +2 points.
void animationStartWiggle(platform::View& view);
void animationStopPulse(platform::View& view);
void animationStopBounce(platform::View& view);
void animationStopRotate(platform::View& view);
void animationStopWiggle(platform::View& view);

// Moves the view's centre to the point (shown only while it runs).
void moveTo(platform::View& view, const QPointF& point, double duration);

}  // namespace UIView::SEAnimations
