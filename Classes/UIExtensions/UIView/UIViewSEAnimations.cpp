/*
 * Wraps SEAnimationFactory for use on a single view. Each start call builds the animation from the
 * shared factory with the view and its parameters, then hands it to the view's addAnimation under
 * one fixed kSEAnimation key. Each stop call removes by that same key, so a stop reaches only what
 * its matching start added. The entrance, exit and move calls have no stop here.
 */
#include "UIExtensions/UIView/UIViewSEAnimations.h"

using platform::View;

namespace UIView::SEAnimations {

namespace {

// Every call goes through the factory's single shared instance; nothing here keeps state of its
// own.
SEAnimationFactory& factory() {
    return SEAnimationFactory::sharedInstance();
}

}  // namespace

void animationFadeInWithDuration(View& view, double duration, const SEAnimationObserver& observer) {
    view.addAnimation(factory().fadeIn(view, duration, observer), kSEAnimationFadeIn);
}

void animationDropInWithDuration(View& view, double duration, const SEAnimationObserver& observer) {
    view.addAnimation(factory().dropIn(view, duration, observer), kSEAnimationDropIn);
}

void animationSwirlInWithDuration(View& view, double duration,
                                  const SEAnimationObserver& observer) {
    view.addAnimation(factory().swirlIn(view, duration, observer), kSEAnimationSwirlIn);
}

void animationSlideInWithDirection(View& view, qint32 direction, const View& boundary,
                                   double duration, const SEAnimationObserver& observer) {
    // The direction and the boundary view are passed on to the factory unchanged, and the factory
    // decides how they place the view.
    view.addAnimation(factory().slideIn(view, direction, boundary, duration, observer),
                      kSEAnimationSlideIn);
}

void animationBounceInWithDirection(View& view, qint32 direction, const View& boundary,
                                    double duration, const SEAnimationObserver& observer) {
    view.addAnimation(factory().bounceIn(view, direction, boundary, duration, observer),
                      kSEAnimationBounceIn);
}

void animationFadeOutWithDuration(View& view, double duration,
                                  const SEAnimationObserver& observer) {
    view.addAnimation(factory().fadeOut(view, duration, observer), kSEAnimationFadeOut);
}

void animationDropOutWithDuration(View& view, double duration,
                                  const SEAnimationObserver& observer) {
    view.addAnimation(factory().dropOut(view, duration, observer), kSEAnimationDropOut);
}

void animationSwirlOutWithDuration(View& view, double duration,
                                   const SEAnimationObserver& observer) {
    view.addAnimation(factory().swirlOut(view, duration, observer), kSEAnimationSwirlOut);
}

void animationSlideOutWithDirection(View& view, qint32 direction, const View& boundary,
                                    double duration, const SEAnimationObserver& observer) {
    view.addAnimation(factory().slideOut(view, direction, boundary, duration, observer),
                      kSEAnimationSlideOut);
}

void animationBounceOutWithDirection(View& view, qint32 direction, const View& boundary,
                                     double duration, const SEAnimationObserver& observer) {
    view.addAnimation(factory().bounceOut(view, direction, boundary, duration, observer),
                      kSEAnimationBounceOut);
}

void animationStartPulseWithMinScale(View& view, float smallest, float largest) {
    // Both scale limits are passed on as given; nothing here checks that smallest is below
    // largest.
    view.addAnimation(factory().pulse(view, smallest, largest), kSEAnimationPulse);
}

void animationStartBounceWithHeight(View& view, float height) {
    view.addAnimation(factory().bounce(view, height), kSEAnimationBounce);
}

void animationStartRotateWithTimePerSpin(View& view, double timePerSpin, qint32 spinDirection) {
    // The factory takes the direction before the time per spin, the reverse of this function's
    // parameter order.
    view.addAnimation(factory().rotate(view, spinDirection, timePerSpin), kSEAnimationRotate);
}

void animationStartWiggle(View& view) {
    view.addAnimation(factory().wiggle(view, 2, 2), kSEAnimationWiggle);
}

void animationStopPulse(View& view) {
    // Uses the key that animationStartPulseWithMinScale added its animation under; the other stops
    // pair with their starts the same way.
    view.removeAnimation(kSEAnimationPulse);
}

void animationStopBounce(View& view) {
    view.removeAnimation(kSEAnimationBounce);
}

void animationStopRotate(View& view) {
    view.removeAnimation(kSEAnimationRotate);
}

void animationStopWiggle(View& view) {
    view.removeAnimation(kSEAnimationWiggle);
}

void moveTo(View& view, const QPointF& point, double duration) {
    // The factory gets the target point and the duration. The move has its own key, so it does not
    // replace an entrance or exit added under theirs.
    view.addAnimation(factory().move(view, point, duration), kSEAnimationMoveTo);
}

}  // namespace UIView::SEAnimations
