/*
 * Checks the shared animation factory and the view helpers built on it, all under the main queue's
 * virtual time, so each advance moves animations by exact seconds. The factory computes off-bounds
 * and bounce centres and builds named animations that carry their view, their type and the factory
 * as delegate. The helpers add those animations to a view, show the view when an entrance starts,
 * hide it when an exit stops, and report start and stop to an observer that lives only as long as
 * its owner. Endless effects keep running until their stop helper removes them, and stopping them
 * leaves the view with no animations and an identity transform.
 */
#include <gtest/gtest.h>

#include <QtMath>

#include <memory>

#include "Platform/Animation/Interpolation.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"
#include "UIExtensions/Animation/SEAnimationFactory.h"
#include "UIExtensions/UIView/UIViewSEAnimations.h"

namespace {

using platform::Interpolation;
using platform::Lifetime;
using platform::MainQueue;
using platform::View;
namespace SE = UIView::SEAnimations;

// A 200 × 80 view inside a 320 × 568 host. The boundary copies the host's frame, so its bounds run
// from y 0 to 568.
class AnimationFactoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        host = View::make<View>(QRectF(0, 0, 320, 568));
        view = View::make<View>(QRectF(60, 100, 200, 80));  // centre (160, 140)
        host->addSubview(view);
        boundary = View::make<View>(host->frame());
    }
    void TearDown() override {
        // Clears queued work and restores real time, so no animation carries into the next test.
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
    void advance(double seconds) { MainQueue::instance().advance(seconds); }
    // The centre as currently drawn by any running animation.
    QPointF shownCentre() const { return view->presentation().position; }

    // One shared factory for all tests; it is also the delegate of each animation it builds.
    SEAnimationFactory& factory = SEAnimationFactory::sharedInstance();
    std::shared_ptr<View> host;
    std::shared_ptr<View> view;
    std::shared_ptr<View> boundary;
};

TEST_F(AnimationFactoryTest, OffBoundsCentreLiesJustOutsideTheNamedSide) {
    const QRectF r(10, 20, 300, 400);  // the view is 200 × 80, centred at (160, 140)
    struct Case {
        qint32 direction;
        QPointF outside;
        QPointF bounce;
    };
    // r spans x 10 to 310 and y 20 to 420. Outside centres sit half the view's size beyond the
    // named side: direction 0 gives 20 − 40 = −20, and direction 1 gives 310 + 100 = 410.
    // Directions 4 to 7 are corners. Bounce points lie 10 points from the centre, away from that
    // side. Directions 8 and −1 give (0, 0).
    const Case cases[] = {
        {0, {160, -20}, {160, 150}}, {1, {410, 140}, {150, 140}}, {2, {160, 460}, {160, 130}},
        {3, {-90, 140}, {170, 140}}, {4, {-90, -20}, {170, 150}}, {5, {410, -20}, {150, 150}},
        {6, {-90, 460}, {170, 130}}, {7, {410, 460}, {150, 130}}, {8, {0, 0}, {0, 0}},
        {-1, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(factory.outOfBoundsCenterForView(*view, c.direction, r), c.outside);
        EXPECT_EQ(factory.bounceCenterForView(*view, c.direction), c.bounce);
    }
}

TEST_F(AnimationFactoryTest, EveryAnimationCarriesItsNameTypeAndTiming) {
    struct Case {
        std::shared_ptr<platform::Animation> animation;
        QString name;
        QString type;
        double duration;
        bool forever;
    };
    // Durations written as double(float) match constants held in float. Endless effects have an
    // infinite active duration. Each animation is kept after completion, is not running when
    // built, and carries no observer when none is given.
    const Case cases[] = {
        {factory.fadeIn(*view, 0.3), kSEAnimationFadeIn, kSEAnimationTypeIn, 0.3, false},
        {factory.fadeOut(*view, 0.3), kSEAnimationFadeOut, kSEAnimationTypeOut, 0.3, false},
        {factory.dropIn(*view, 0.3), kSEAnimationDropIn, kSEAnimationTypeIn, 0.3, false},
        {factory.dropOut(*view, 0.3), kSEAnimationDropOut, kSEAnimationTypeOut, 0.3, false},
        {factory.swirlIn(*view, 0.7), kSEAnimationSwirlIn, kSEAnimationTypeIn, 0.7, false},
        {factory.swirlOut(*view, 0.7), kSEAnimationSwirlOut, kSEAnimationTypeOut, 0.7, false},
        {factory.slideIn(*view, 2, *boundary, 0.3), kSEAnimationSlideIn, kSEAnimationTypeIn, 0.3,
         false},
        {factory.slideOut(*view, 2, *boundary, 0.3), kSEAnimationSlideOut, kSEAnimationTypeOut, 0.3,
         false},
        {factory.bounceIn(*view, 0, *boundary, 0.3), kSEAnimationBounceIn, kSEAnimationTypeIn, 0.3,
         false},
        {factory.bounceOut(*view, 2, *boundary, 0.3), kSEAnimationBounceOut, kSEAnimationTypeOut,
         0.3, false},
        {factory.rotate(*view, 0, 1.5), kSEAnimationRotate, kSEAnimationTypeActive, 1.5, true},
        {factory.bounce(*view, 12), kSEAnimationBounce, kSEAnimationTypeActive, double(0.6f), true},
        {factory.pulse(*view, 0.9f, 1.1f), kSEAnimationPulse, kSEAnimationTypeActive, double(0.4f),
         true},
        {factory.wiggle(*view, 2, 2), kSEAnimationWiggle, kSEAnimationTypeActive, double(0.16f),
         true},
        {factory.scale(*view, 1, 2, 0.5), QStringLiteral("kSEAnimationScale"),
         kSEAnimationTypeActive, 0.5, false},
        {factory.rotate(*view, 0.5), kSEAnimationRotate, kSEAnimationTypeActive, 0.5, false},
        {factory.move(*view, {0, 0}, 0.5), kSEAnimationMoveTo, kSEAnimationTypeActive, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_NE(c.animation, nullptr);
        EXPECT_EQ(c.animation->valueAs<QString>(kSEAnimationKeyName), c.name);
        EXPECT_EQ(c.animation->valueAs<QString>(kSEAnimationKeyType), c.type);
        EXPECT_EQ(c.animation->valueAs<std::weak_ptr<View>>(kSEAnimationKeyView).lock(), view);
        EXPECT_DOUBLE_EQ(c.animation->duration(), c.duration);
        EXPECT_EQ(std::isinf(c.animation->activeDuration()), c.forever);
        EXPECT_FALSE(c.animation->isRemovedOnCompletion());
        EXPECT_EQ(c.animation->delegate(), &factory);
        EXPECT_FALSE(c.animation->isRunning());
        EXPECT_EQ(c.animation->value(kSEAnimationKeyDelegate), nullptr);  // none was given
    }
    EXPECT_EQ(factory.moveFrom({0, 0}, {1, 1}, 1), nullptr);
    EXPECT_EQ(factory.moveAlongPath(QPainterPath(), 1), nullptr);
}

TEST_F(AnimationFactoryTest, EntranceShowsTheViewAtItsStartAndExitHidesItAtItsStop) {
    view->setHidden(true);
    SE::animationFadeInWithDuration(*view, 0.3);
    EXPECT_TRUE(view->isHidden());  // the start comes at the next turn of the queue
    advance(0);
    EXPECT_FALSE(view->isHidden());
    advance(0.3);
    EXPECT_FALSE(view->isHidden());
    EXPECT_FALSE(view->hasAnimations());  // removed under its name when it stopped

    SE::animationFadeOutWithDuration(*view, 0.3);
    // At 0.29 of 0.3 the view is nearly transparent but still shown; only the stop hides it.
    advance(0.29);
    EXPECT_FALSE(view->isHidden());
    EXPECT_NEAR(view->presentation().opacity, 0.0, 0.05);
    advance(0.02);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->hasAnimations());

    // The next entrance shows it again as it starts.
    SE::animationDropInWithDuration(*view, 0.3);
    advance(0);
    EXPECT_FALSE(view->isHidden());
}

TEST_F(AnimationFactoryTest, ExitCutShortStillHidesTheViewAndTellsTheStopOnce) {
    Lifetime owner;
    int starts = 0;
    int stops = 0;
    bool hiddenAtStop = false;
    // The observer holds a token of owner, and neither callback runs once owner is reset.
    SEAnimationObserver observer{owner.token(),
                                 [&](platform::Animation&, View& v) {
                                     ++starts;
                                     EXPECT_EQ(&v, view.get());
                                 },
                                 [&](platform::Animation&, View& v) {
                                     ++stops;
                                     hiddenAtStop = v.isHidden();
                                 }};
    SE::animationSlideOutWithDirection(*view, 2, *boundary, 0.3, observer);
    const auto stored = view->animationForKey(kSEAnimationSlideOut);
    // The observer is stored on the animation under the delegate, start and stop keys.
    EXPECT_NE(stored->value(kSEAnimationKeyDelegate), nullptr);
    EXPECT_NE(stored->value(kSEAnimationKeyStartSelector), nullptr);
    EXPECT_NE(stored->value(kSEAnimationKeyStopSelector), nullptr);
    advance(0.1);
    EXPECT_EQ(starts, 1);
    view->removeAllAnimations();  // cut short
    EXPECT_EQ(stops, 1);
    // The view is already hidden by the time the stop callback runs.
    EXPECT_TRUE(hiddenAtStop);
    EXPECT_TRUE(view->isHidden());
    advance(1);
    // Further time passing does not report the stop a second time.
    EXPECT_EQ(stops, 1);

    // Run to its end: told once as well.
    view->setHidden(false);
    SE::animationSwirlOutWithDuration(*view, 0.7, observer);
    // Swirl out lasts 0.7 s: no stop at 0.69, one at 0.71.
    advance(0.69);
    EXPECT_EQ(stops, 1);
    advance(0.02);
    EXPECT_EQ(stops, 2);
    advance(1);
    EXPECT_EQ(stops, 2);

    // Once the observer's owner is gone it is not told.
    SE::animationFadeOutWithDuration(*view, 0.3, observer);
    // With owner gone, neither callback runs, yet the exit still hides the view. starts stays at
    // 2, from slide out and swirl out.
    owner.reset();
    advance(0.5);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(view->isHidden());
}

TEST_F(AnimationFactoryTest, SlideInStartsWithTheTopEdgeOnTheBoundarysBottomEdge) {
    SE::animationSlideInWithDirection(*view, 2, *boundary, 0.3);
    advance(0);
    EXPECT_EQ(view->presentationFrame().top(), boundary->bounds().bottom());
    advance(0.15);
    // Direction 2 starts the centre at 568 + 40 = 608; halfway it is (608 + 140) / 2 = 374.
    EXPECT_NEAR(shownCentre().y(), (608 + 140) / 2.0, 0.01);  // linear
    advance(0.16);
    EXPECT_EQ(shownCentre(), QPointF(160, 140));
}

TEST_F(AnimationFactoryTest, BouncesOvershootByTenPointsOnTheirWay) {
    SE::animationBounceInWithDirection(*view, 0, *boundary, 0.4);
    advance(0);
    // Direction 0 starts above the boundary: 0 − 40 = −40.
    EXPECT_EQ(shownCentre(), QPointF(160, -40));
    advance(0.2);  // half way: the bounce point, 10 points below the resting place
    EXPECT_NEAR(shownCentre().y(), 150, 0.01);
    advance(0.1);
    EXPECT_GT(shownCentre().y(), 140);
    EXPECT_LT(shownCentre().y(), 150);
    advance(0.11);
    EXPECT_EQ(shownCentre(), QPointF(160, 140));

    // A bounce out toward direction 2 first rises 10 points to 130, then leaves past the bottom.
    SE::animationBounceOutWithDirection(*view, 2, *boundary, 0.4);
    advance(0.2);  // draws back up first
    EXPECT_NEAR(shownCentre().y(), 130, 0.01);
    advance(0.199);
    // Near the end the centre is below 600, past the boundary's bottom at 568.
    EXPECT_GT(shownCentre().y(), 600);
}

TEST_F(AnimationFactoryTest, WiggleTurnsAndShiftsWithinTwoDegreesAndTwoPointsUntilStopped) {
    SE::animationStartWiggle(*view);
    double minAngle = 0, maxAngle = 0, minShift = 0, maxShift = 0;
    // Samples 2 seconds in 0.01 s steps, keeping the extremes of rotation and vertical shift.
    for (int step = 0; step < 200; ++step) {
        advance(0.01);
        const auto parts = Interpolation::decompose(view->presentation().transform);
        minAngle = std::min(minAngle, parts.rotation);
        maxAngle = std::max(maxAngle, parts.rotation);
        minShift = std::min(minShift, parts.ty);
        maxShift = std::max(maxShift, parts.ty);
    }
    const double two = qDegreesToRadians(2.0);
    EXPECT_GE(minAngle, -two - 1e-6);
    EXPECT_LE(maxAngle, two + 1e-6);
    // The swing must reach at least 80% of each limit, so a view that never moves would fail.
    EXPECT_LT(minAngle, -two * 0.8);
    EXPECT_GT(maxAngle, two * 0.8);
    EXPECT_GE(minShift, -2.0 - 1e-6);
    EXPECT_LE(maxShift, 2.0 + 1e-6);
    EXPECT_LT(minShift, -1.5);
    EXPECT_GT(maxShift, 1.5);
    EXPECT_NE(view->animationForKey(kSEAnimationWiggle), nullptr);

    SE::animationStopWiggle(*view);
    EXPECT_FALSE(view->hasAnimations());
    // Stopping leaves the view with the identity transform.
    EXPECT_TRUE(view->presentation().transform.isIdentity());
}

TEST_F(AnimationFactoryTest, EndlessEffectsRunUntilTheirStop) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<void()> stop;
        QString key;
    };
    const Case cases[] = {
        {"pulse", [&] { SE::animationStartPulseWithMinScale(*view, 0.9f, 1.1f); },
         [&] { SE::animationStopPulse(*view); }, kSEAnimationPulse},
        {"bounce", [&] { SE::animationStartBounceWithHeight(*view, 10); },
         [&] { SE::animationStopBounce(*view); }, kSEAnimationBounce},
        {"rotate", [&] { SE::animationStartRotateWithTimePerSpin(*view, 1, 1); },
         [&] { SE::animationStopRotate(*view); }, kSEAnimationRotate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        // 30 seconds is far beyond any finite duration used here, so the effect must still be
        // present.
        advance(30);
        EXPECT_NE(view->animationForKey(c.key), nullptr);
        c.stop();
        EXPECT_FALSE(view->hasAnimations());
    }
}

TEST_F(AnimationFactoryTest, CounterClockwiseSpinTurnsTheOtherWay) {
    SE::animationStartRotateWithTimePerSpin(*view, 1, 1);
    advance(0.1);
    const double angle = Interpolation::decompose(view->presentation().transform).rotation;
    // With these arguments, after 0.1 s of a one-second spin the angle is −2π × 0.1 ≈ −0.628 rad,
    // a tenth of a turn in the negative direction.
    EXPECT_NEAR(angle, -2 * M_PI * 0.1, 1e-3);
}

}  // namespace
