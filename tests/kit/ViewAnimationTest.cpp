/*
 * Tests the view animation helpers in UIView::Animation and the Animations class: moves,
 * overshooting races, a timer-driven drain, relative and absolute rotations, spins, pulses, fades,
 * background patterns and shadow paths. Each test gets a 40x40 view at the origin inside a 320x480
 * host. The main queue runs on virtual time, so advance sets exactly how far every animation has
 * gone. Checks compare the presentation state, which is what is on screen at that moment, with the
 * model frame, transform and alpha.
 */
#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>
#include <memory>

#include "Platform/Animation/Interpolation.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/View.h"
#include "UIExtensions/Animation/Animations.h"
#include "UIExtensions/UIView/UIViewAnimation.h"

namespace {

using platform::Interpolation;
using platform::MainQueue;
using platform::View;
namespace Anim = UIView::Animation;

class ViewAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        host = View::make<View>(QRectF(0, 0, 320, 480));
        view = View::make<View>(QRectF(0, 0, 40, 40));
        host->addSubview(view);
    }
    void TearDown() override {
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
    void advance(double seconds) { MainQueue::instance().advance(seconds); }
    QPointF shownOrigin() const { return view->presentationFrame().topLeft(); }
    double shownTurn() const {
        // The rotation in radians, taken by decomposing the presented transform.
        return Interpolation::decompose(view->presentation().transform).rotation;
    }

    std::shared_ptr<View> host;
    std::shared_ptr<View> view;
};

TEST_F(ViewAnimationTest, MoveToCallsItsBlockOnceWhenTheMoveEndsEvenCutShort) {
    int calls = 0;
    // A 0.5 s move after a 0.1 s delay, so it ends 0.6 s after the call.
    Anim::moveTo(*view, QPointF(100, 200), 0.5f, 0.1f, platform::AnimationOptionNone,
                 [&] { ++calls; });
    // The model frame moves at once; only the presentation is animated.
    EXPECT_EQ(view->frame().topLeft(), QPointF(100, 200));
    // At 0.59 s the block has not run yet, and by 0.61 s it has run exactly once.
    advance(0.59);
    EXPECT_EQ(calls, 0);
    advance(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view->frame().size(), QSizeF(40, 40));

    Anim::moveTo(*view, QPointF(0, 0), 0.5f, 0, platform::AnimationOptionNone, [&] { ++calls; });
    advance(0.1);
    // Removing the animations counts as the move ending. advance(0) lets the queued block run, and
    // it runs once only.
    view->removeAllAnimations();
    advance(0);
    EXPECT_EQ(calls, 2);
    advance(1);
    EXPECT_EQ(calls, 2);

    // The block is optional, and the move still lands on its target.
    Anim::moveTo(*view, QPointF(5, 5), 0.5f, 0, platform::AnimationOptionNone);  // no block
    advance(1);
    EXPECT_EQ(view->frame().topLeft(), QPointF(5, 5));
}

TEST_F(ViewAnimationTest, RaceToOvershootsTenPointsAndSettles) {
    struct Case {
        QPointF target;
        bool snapBack;
        QPointF farthest;
    };
    // Each axis that moves overshoots by 10 points in the direction of travel, while an axis that
    // does not move gets no overshoot. Without snapBack the view goes straight to the target.
    const Case cases[] = {
        {{100, 50}, true, {110, 60}},
        {{100, 0}, true, {110, 0}},
        {{-30, 20}, true, {-40, 30}},
        {{100, 50}, false, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.x());
        view->setFrame(QRectF(0, 0, 40, 40));
        Anim::raceTo(*view, c.target, c.snapBack);
        // At 0.3 s the view is at its farthest point.
        advance(0.3);
        EXPECT_EQ(shownOrigin(), c.farthest);
        // At 0.35 s it is on its way back, so it is not yet at the target.
        advance(0.05);
        if (c.snapBack) {
            EXPECT_NE(shownOrigin(), c.target);
        }
        // By 0.41 s it has settled, and no animation is left.
        advance(0.06);  // 0.41 s after the start
        EXPECT_EQ(shownOrigin(), c.target);
        EXPECT_FALSE(view->hasAnimations());
    }
}

TEST_F(ViewAnimationTest, DrainAwayShrinksTurnsFadesAndLeavesAfterTwentyTicks) {
    // The tag counts the ticks still to come, 20 at the start.
    Anim::drainAway(*view, 1.0f);
    EXPECT_EQ(view->tag(), 20);
    // After 19 ticks of 0.02 s, plus a small margin, one tick is left and the view is still
    // attached.
    advance(0.02 * 19 + 0.001);
    EXPECT_EQ(view->tag(), 1);
    EXPECT_EQ(view->superview(), host.get());
    // The twentieth tick removes the view and sets the tag to 0.
    advance(0.02);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(view->tag(), 0);
    // Each tick multiplies scale by 0.9 and alpha by 0.98 and adds 0.314 rad. The angle is
    // compared modulo a full turn, because decomposition returns it within one turn.
    const auto parts = Interpolation::decompose(view->transform());
    EXPECT_NEAR(parts.sx, std::pow(0.9, 20), 1e-9);
    EXPECT_NEAR(view->alpha(), std::pow(0.98, 20), 1e-9);
    EXPECT_NEAR(std::remainder(parts.rotation - 20 * 0.314, 2 * M_PI), 0, 1e-6);
    // The timer has stopped, so the tag stays at 0.
    advance(1);  // the timer is over
    EXPECT_EQ(view->tag(), 0);
}

TEST_F(ViewAnimationTest, TurnsAndScalesAddToTheCurrentTransform) {
    // A relative 45 degrees over 0.2 s, linear, so halfway at 0.1 s it is 22.5 degrees.
    Anim::rotate(*view, 45, 0.2f);
    advance(0.1);
    EXPECT_NEAR(shownTurn(), qDegreesToRadians(22.5), 1e-3);  // linear
    advance(0.11);
    // The second call adds another 45 degrees to the current turn, giving 90 degrees, which is
    // pi/2.
    Anim::rotate(*view, 45, 0.2f);
    advance(0.21);
    EXPECT_NEAR(Interpolation::decompose(view->transform()).rotation, M_PI / 2, 1e-6);

    // The scale is applied on top of the rotation, and decomposition still reads sx 2 and sy 3.
    Anim::scale(*view, 0.2f, 2, 3);
    advance(0.21);
    const auto parts = Interpolation::decompose(view->transform());
    EXPECT_NEAR(parts.sx, 2, 1e-6);
    EXPECT_NEAR(parts.sy, 3, 1e-6);
}

TEST_F(ViewAnimationTest, TwoAbsoluteRotationsOfNinetyLeaveNinety) {
    // This rotate sets an absolute angle, so asking for 90 twice leaves 90 and not 180.
    Animations::rotate(*view, 0.2f, 90);
    advance(0.21);
    Animations::rotate(*view, 0.2f, 90);
    advance(0.21);
    EXPECT_NEAR(Interpolation::decompose(view->transform()).rotation, M_PI / 2, 1e-6);
}

TEST_F(ViewAnimationTest, SpinsKeepTurningAQuarterAtATime) {
    // Spins turn a quarter turn every 0.25 s, so 0.125 s gives pi/4.
    Anim::spinClockwise(*view, 1.0f);
    advance(0.125);
    EXPECT_NEAR(shownTurn(), M_PI / 4, 1e-3);
    advance(2.0);  // eight quarter turns later, still spinning the same way
    EXPECT_NEAR(shownTurn(), M_PI / 4, 1e-3);
    EXPECT_TRUE(view->hasAnimations());

    auto other = View::make<View>(QRectF(0, 0, 40, 40));
    host->addSubview(other);
    // Counter-clockwise spins give negative angles.
    Anim::spinCounterClockwise(*other, 1.0f);
    advance(0.125);
    EXPECT_NEAR(Interpolation::decompose(other->presentation().transform).rotation, -M_PI / 4,
                1e-3);

    // A view that is gone ends its spin.
    other->removeFromSuperview();
    std::weak_ptr<View> gone = other;
    other.reset();
    // Once the test's last owner is dropped, the running spin does not keep the view alive.
    advance(1);
    EXPECT_TRUE(gone.expired());
}

TEST_F(ViewAnimationTest, PulseOnceGoesDownToThreeTenthsAndBack) {
    // A single pulse reaches 0.3 at its halfway point and climbs back linearly; 0.65 at 0.75 s is
    // midway from 0.3 to 1. The model alpha ends at 1, and no animation remains.
    Anim::pulse(*view, 1.0f, false);
    advance(0.5);
    EXPECT_NEAR(view->presentation().opacity, 0.3, 1e-3);
    advance(0.25);
    EXPECT_NEAR(view->presentation().opacity, 0.65, 1e-2);
    advance(0.26);
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    advance(2);
    EXPECT_FALSE(view->hasAnimations());

    // A repeating pulse is halfway through its fourth cycle at 3.5 s, so it is at its low point
    // again.
    Anim::pulse(*view, 1.0f, true);
    advance(3.5);
    EXPECT_NEAR(view->presentation().opacity, 0.3, 1e-2);
}

TEST_F(ViewAnimationTest, FadeInTellsItsCompletionOnlyOnceTheViewIsOpaque) {
    bool over = false;
    Animations::fadeIn(*view, 0.5f, [&] {
        over = true;
        EXPECT_DOUBLE_EQ(view->presentation().opacity, 1.0);
    });
    // Nothing waits: the caller goes on at once with the fade under way.
    EXPECT_FALSE(over);
    // The presentation opacity is 0 straight away, and the completion runs only after the full 0.5
    // s.
    EXPECT_DOUBLE_EQ(view->presentation().opacity, 0.0);
    advance(0.49);
    EXPECT_FALSE(over);
    advance(0.02);
    EXPECT_TRUE(over);
}

TEST_F(ViewAnimationTest, ClassMovesZoomsAndPressesEndWhereTheyShould) {
    struct Case {
        const char* name;
        std::function<void(Animations::Then)> start;
        QPointF centre;
        double scale;
        double alpha;
    };
    // The view's centre is (20, 20). A 15-point move shifts it, for example left to (5, 20). Zoom
    // and press both end at scale 1, and fade out ends at alpha 0.
    const Case cases[] = {
        {"left", [&](auto then) { Animations::moveLeft(*view, 0.2f, 15, then); }, {5, 20}, 1, 1},
        {"right", [&](auto then) { Animations::moveRight(*view, 0.2f, 15, then); }, {35, 20}, 1, 1},
        {"up", [&](auto then) { Animations::moveUp(*view, 0.2f, 15, then); }, {20, 5}, 1, 1},
        {"down", [&](auto then) { Animations::moveDown(*view, 0.2f, 15, then); }, {20, 35}, 1, 1},
        {"zoom", [&](auto then) { Animations::zoomIn(*view, 0.2f, then); }, {20, 20}, 1, 1},
        {"press",
         [&](auto then) { Animations::buttonPressAnimate(*view, 0.2f, then); },
         {20, 20},
         1,
         1},
        {"fade out", [&](auto then) { Animations::fadeOut(*view, 0.2f, then); }, {20, 20}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setFrame(QRectF(0, 0, 40, 40));
        view->setAlpha(1);
        int told = 0;
        c.start([&] { ++told; });
        advance(0.21);
        EXPECT_EQ(told, 1);
        // The presentation position is the view's centre.
        EXPECT_EQ(view->presentation().position, c.centre);
        EXPECT_NEAR(Interpolation::decompose(view->presentation().transform).sx, c.scale, 1e-9);
        EXPECT_DOUBLE_EQ(view->presentation().opacity, c.alpha);
    }
}

TEST_F(ViewAnimationTest, BackgroundPatternIsTheImageStretchedToTheFrameAndRepeated) {
    view->setFrame(QRectF(0, 0, 30, 20));
    // The named image is stretched to the 30x20 frame as it is when the call is made.
    Animations::background(*view, QStringLiteral("__background_gray"));
    const platform::Image& pattern = view->backgroundPattern();
    ASSERT_FALSE(pattern.isNull());
    EXPECT_EQ(pattern.size(), QSizeF(30, 20));

    // Grown to twice its width, the view shows the pattern twice.
    view->setFrame(QRectF(0, 0, 60, 20));
    const QImage shown = platform::Renderer::render(*view, 1);
    const QImage tile = pattern.bitmap().scaled(30, 20);
    EXPECT_EQ(shown.pixelColor(5, 10), shown.pixelColor(35, 10));
    // The shown pixel matches the stretched image at the same point.
    EXPECT_EQ(shown.pixelColor(5, 10).rgb(), tile.pixelColor(5, 10).rgb());
}

TEST_F(ViewAnimationTest, ShadowTypesGiveTheirPaths) {
    view->setFrame(QRectF(0, 0, 100, 60));
    // On a 100x60 view the elliptical path's bounding box starts 5 points below the bottom edge
    // and is 90 wide and 15 high.
    Animations::shadowOnView(*view, QStringLiteral("Elliptical"));
    ASSERT_TRUE(view->shadowPath().has_value());
    EXPECT_EQ(view->shadowPath()->boundingRect(), QRectF(0, 65, 90, 15));
    EXPECT_EQ(view->shadowColor(), QColor(Qt::black));

    Animations::shadowOnView(*view, QStringLiteral("Trapezoidal"));
    // The trapezoidal path reaches 15 points left of the view and down to y 69.
    EXPECT_NEAR(view->shadowPath()->boundingRect().left(), -15, 1e-4);
    EXPECT_NEAR(view->shadowPath()->boundingRect().bottom(), 69, 1e-4);

    Animations::shadowOnView(*view, QStringLiteral("Curl"));
    // Curl is checked by its border width and shadow offset, not by its path.
    EXPECT_EQ(view->borderWidth(), 5);
    EXPECT_EQ(view->shadowOffset(), QSizeF(0, 3));

    Animations::shadowOnView(*view, QStringLiteral("NoShadow"));
    // NoShadow clears the path and makes the colour transparent, but the shadow opacity still
    // reads 0.7.
    EXPECT_FALSE(view->shadowPath().has_value());
    EXPECT_EQ(view->shadowColor().alpha(), 0);
    EXPECT_DOUBLE_EQ(view->shadowOpacity(), 0.7);
}

}  // namespace
