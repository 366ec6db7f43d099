/*
 * Exercises the view animation system under virtual time: each test starts animations, steps the
 * main-queue clock by exact amounts, and compares what a view presents with its model state. The
 * fixture switches the main queue to virtual time in SetUp, so only advance() moves animations
 * forward and every reading is deterministic. Block animations from View::animate and explicit
 * BasicAnimation, KeyframeAnimation and AnimationGroup objects are added to a view and read back
 * through presentation(). Completion handlers and a recording delegate capture when and how each
 * animation ends.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Platform/Animation/AnimationDelegate.h"
#include "Platform/Animation/AnimationGroup.h"
#include "Platform/Animation/BasicAnimation.h"
#include "Platform/Animation/Interpolation.h"
#include "Platform/Animation/KeyframeAnimation.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"

using namespace platform;

namespace {

class AnimationTest : public ::testing::Test {
  protected:
    // Virtual time is switched on before each test body runs, so animation progress depends only
    // on the advance() calls a test makes, not on wall-clock time.
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    void advance(double seconds) { MainQueue::instance().advance(seconds); }

    // A 20×20 view at the origin, so its centre and presented position start at (10, 10); moving
    // to x 110 therefore reaches 60 at the halfway point.
    std::shared_ptr<View> view = View::make(QRectF(0, 0, 20, 20));  // centre (10, 10)
};

// Records delegate callbacks as strings in call order, so a test can compare the whole sequence at
// once; a stop is recorded as finished or cut according to the flag it receives.
struct RecordingDelegate : AnimationDelegate {
    std::vector<std::string> events;
    void animationDidStart(Animation&) override { events.push_back("start"); }
    void animationDidStop(Animation&, bool finished) override {
        events.push_back(finished ? "stop finished" : "stop cut");
    }
};

// Reads the rotation angle out of a transform through Interpolation's decomposition; tests compare
// it against fractions of pi.
double rotationOf(const QTransform& t) {
    return Interpolation::decompose(t).rotation;
}

}  // namespace

TEST_F(AnimationTest, BlockAnimationShowsInBetweenValuesAndEndsAtTheModel) {
    std::vector<bool> completions;
    // Inside the block the setters change the model at once; animate turns each change into an
    // animation from the old value, here over 1 s on a linear curve with no delay.
    View::animate(
        1.0, 0, AnimationOptionCurveLinear,
        [&] {
            view->setCenter(QPointF(110, 10));
            view->setAlpha(0);
            view->setBackgroundColor(QColor(200, 0, 0));
            view->setTransform(QTransform().rotate(90));
        },
        [&](bool finished) { completions.push_back(finished); });

    // The model has the end state at once.
    EXPECT_EQ(view->center(), QPointF(110, 10));
    EXPECT_EQ(view->alpha(), 0);

    // At 0.5 s on a linear curve every property is halfway: x 10→110 gives 60, alpha 1→0 gives
    // 0.5, and a 90° rotation gives pi/4.
    advance(0.5);
    const LayerState mid = view->presentation();
    EXPECT_NEAR(mid.position.x(), 60, 1e-6);
    EXPECT_NEAR(mid.opacity, 0.5, 1e-6);
    // From clear, the colour itself fades in.
    EXPECT_EQ(mid.backgroundColor.red(), 200);
    // The colour's alpha is halfway between zero and opaque at the midpoint.
    EXPECT_NEAR(mid.backgroundColor.alphaF(), 0.5, 0.01);
    EXPECT_NEAR(rotationOf(mid.transform), std::numbers::pi / 4, 1e-6);
    EXPECT_TRUE(completions.empty());

    // 0.51 s more passes the 1 s end by 0.01, so the completion has run once with true, the
    // animation is gone and the presentation equals the model.
    advance(0.51);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(view->hasAnimations());
    EXPECT_EQ(view->presentation().position, QPointF(110, 10));
}

TEST_F(AnimationTest, CurvesDelaysAndSprings) {
    struct Case {
        const char* name;
        AnimationOptions options;
        double delay;
        double at;
        double low, high;  // expected x range (0 → 100 over 1 s)
    };
    // Each case reads x at time at after adding; with a 0.5 s delay the linear move has not begun
    // at 0.4 (x 0) and has run 0.25 s at 0.75 (x 25).
    const Case cases[] = {
        {"linear at a quarter", AnimationOptionCurveLinear, 0, 0.25, 24.9, 25.1},
        {"ease in starts slow", AnimationOptionCurveEaseIn, 0, 0.25, 0, 15},
        {"ease out starts fast", AnimationOptionCurveEaseOut, 0, 0.25, 35, 60},
        {"ease in-out is half way at half time", AnimationOptionCurveEaseInOut, 0, 0.5, 49.9, 50.1},
        {"waits out its delay at the start", AnimationOptionCurveLinear, 0.5, 0.4, -0.01, 0.01},
        {"then runs", AnimationOptionCurveLinear, 0.5, 0.75, 24.9, 25.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view per case, centred at the origin, so x reads directly as progress toward
        // 100.
        auto v = View::make(QRectF(-10, -10, 20, 20));  // centre (0, 0)
        View::animate(1.0, c.delay, c.options, [&] { v->setCenter(QPointF(100, 0)); });
        advance(c.at);
        const double x = v->presentation().position.x();
        EXPECT_GE(x, c.low);
        EXPECT_LE(x, c.high);
        // Advancing well past the end lets each case's animation finish before the next case
        // begins.
        advance(2);
    }

    // A loose spring overshoots, then settles on the target.
    auto v = View::make(QRectF(-10, -10, 20, 20));
    bool done = false;
    View::animateWithSpring(
        1.0, 0, 0.3, 0, AnimationOptionNone, [&] { v->setCenter(QPointF(100, 0)); },
        [&](bool) { done = true; });
    double highest = 0;
    // Sampling 60 times across the 1 s duration keeps the largest x seen; above 105 means at least
    // 5 points of overshoot beyond 100.
    for (int i = 0; i < 60; ++i) {
        advance(1.0 / 60);
        highest = std::max(highest, v->presentation().position.x());
    }
    EXPECT_GT(highest, 105);
    // 0.1 s past the duration the spring has completed, its completion has run, and the
    // presentation sits exactly on the model target.
    advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(v->presentation().position, QPointF(100, 0));
}

TEST_F(AnimationTest, AnInterruptedAnimationCompletesUnfinished) {
    struct Case {
        const char* name;
        std::function<void(View&)> interrupt;
        double expectedX;  // where the view is shown right after
    };
    // After 0.3 s of a linear move from x 10 to 110, x is 40; each case interrupts there and gives
    // where the view is shown straight afterwards.
    const Case cases[] = {
        {"another animation of the same property",
         [](View& v) {
             // Animating center again replaces the running animation of that property, which then
             // reports unfinished.
             View::animate(1.0, 0, AnimationOptionCurveLinear, [&] { v.setCenter({0, 10}); });
         },
         40},  // it starts from where the first one had got to
        {"a direct change", [](View& v) { v.setCenter(QPointF(0, 10)); }, 0},
        {"removing all animations", [](View& v) { v.removeAllAnimations(); }, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = View::make(QRectF(0, 0, 20, 20));
        std::vector<bool> first;
        View::animate(
            1.0, 0, AnimationOptionCurveLinear, [&] { v->setCenter(QPointF(110, 10)); },
            [&](bool finished) { first.push_back(finished); });
        advance(0.3);
        c.interrupt(*v);
        // Expected values: 40 for a new animation still at its start, 0 for a direct set with
        // nothing animating, and the model's 110 once all animations are removed.
        EXPECT_NEAR(v->presentation().position.x(), c.expectedX, 1e-6);
        MainQueue::instance().runDue();  // completions come from the queue
        // In every case the first completion has already reported false after the queued work
        // runs, before any more time passes.
        EXPECT_EQ(first, std::vector<bool>{false});
        // Running past any end must not report the first animation a second time.
        advance(2);
        EXPECT_EQ(first.size(), 1u);
    }
}

TEST_F(AnimationTest, KeyframePathPositions) {
    // An L-shaped path of two segments: 300 points right, then 100 down, 400 in all.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(300, 0);
    path.lineTo(300, 100);

    struct Case {
        const char* name;
        KeyframeAnimation::CalculationMode mode;
        double at;
        QPointF expected;
    };
    // Linear mode at 0.75 is halfway through the second segment, (300, 50); paced at 0.875 is 350
    // points along, which is 300 right plus 50 down, the same point.
    const Case cases[] = {
        // Linear: each segment takes an equal share of the time.
        {"linear start", KeyframeAnimation::CalculationMode::Linear, 0.0, {0, 0}},
        {"linear quarter", KeyframeAnimation::CalculationMode::Linear, 0.25, {150, 0}},
        {"linear half", KeyframeAnimation::CalculationMode::Linear, 0.5, {300, 0}},
        {"linear three quarters", KeyframeAnimation::CalculationMode::Linear, 0.75, {300, 50}},
        // Paced: constant speed along 400 points.
        {"paced half", KeyframeAnimation::CalculationMode::Paced, 0.5, {200, 0}},
        {"paced seven eighths", KeyframeAnimation::CalculationMode::Paced, 0.875, {300, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 10×10 view whose model centre is (5, 5); the keyframe animation only changes what is
        // presented.
        auto v = View::make(QRectF(0, 0, 10, 10));
        auto move = KeyframeAnimation::make(QStringLiteral("position"));
        move->setPath(path);
        move->setCalculationMode(c.mode);
        move->setDuration(1.0);
        // Added directly rather than through a block, the animation drives the position key path
        // along the path without touching the model.
        v->addAnimation(move, QStringLiteral("move"));
        advance(c.at);
        const QPointF p = v->presentation().position;
        // A half-point tolerance allows for sampling a position along the path.
        EXPECT_NEAR(p.x(), c.expected.x(), 0.5);
        EXPECT_NEAR(p.y(), c.expected.y(), 0.5);
        // The model never moves.
        EXPECT_EQ(v->center(), QPointF(5, 5));
    }
}

TEST_F(AnimationTest, LayerAnimationRepeatsReversesFillsAndReportsToItsDelegate) {
    RecordingDelegate delegate;
    auto fade = BasicAnimation::make(QStringLiteral("opacity"));
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(1.0);
    fade->setAutoreverses(true);
    fade->setRepeatCount(2);  // 0→1→0, twice: 4 s
    fade->setFillMode(FillMode::Forwards);
    // With removal on completion turned off, the finished animation stays on the view under its
    // key, so fill forwards can keep showing its end value.
    fade->setRemovedOnCompletion(false);
    fade->setDelegate(&delegate);
    // Arbitrary key-value storage on the animation, read back below with valueAs.
    fade->setValue(QStringLiteral("name"), QStringLiteral("fade"));
    view->addAnimation(fade, QStringLiteral("fade"));

    struct Step {
        double advance;
        double opacity;
    };
    // Cumulative times 0.25, 1.25, 2.25, 3.25, 4.25 and 9.25: a quarter into an up leg reads 0.25,
    // into a down leg 0.75; after 4 s the forward fill holds the final 0.0.
    const Step steps[] = {{0.25, 0.25}, {1.0, 0.75}, {1.0, 0.25},
                          {1.0, 0.75},  {1.0, 0.0},  {5, 0.0}};
    for (const Step& s : steps) {
        advance(s.advance);
        EXPECT_NEAR(view->presentation().opacity, s.opacity, 1e-6);
    }
    // Ended, but kept (filling forwards) until removed by its key.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"start", "stop finished"}));
    EXPECT_EQ(view->animationForKey(QStringLiteral("fade")), fade);
    EXPECT_EQ(fade->valueAs<QString>(QStringLiteral("name")), QStringLiteral("fade"));
    // Once removed, the presentation returns to the model opacity of 1.0, and the delegate gets no
    // second stop since it already reported finishing.
    view->removeAnimation(QStringLiteral("fade"));
    EXPECT_NEAR(view->presentation().opacity, 1.0, 1e-9);
    EXPECT_EQ(delegate.events.size(), 2u);

    // An endless one stops only when removed, and then reports it was cut.
    RecordingDelegate spinDelegate;
    // Animates only the z rotation inside the transform, a full turn each second.
    auto spin = BasicAnimation::make(QStringLiteral("transform.rotation.z"));
    spin->setFromValue(0.0);
    spin->setToValue(2 * std::numbers::pi);
    spin->setDuration(1.0);
    spin->setRepeatCount(Animation::kForever);
    spin->setDelegate(&spinDelegate);
    view->addAnimation(spin, QStringLiteral("spin"));
    // 10.25 s is ten whole turns plus a quarter, so the rotation reads pi/2.
    advance(10.25);
    EXPECT_NEAR(rotationOf(view->presentation().transform), std::numbers::pi / 2, 1e-6);
    view->removeAnimation(QStringLiteral("spin"));
    // Removal is the only way this animation stops, and it reports cut; the transform then reverts
    // to the model's identity.
    EXPECT_EQ(spinDelegate.events, (std::vector<std::string>{"start", "stop cut"}));
    EXPECT_EQ(view->presentation().transform, QTransform());
}

TEST_F(AnimationTest, GroupRunsItsMembersOnItsOwnClock) {
    // No duration is set for the scale; reading 1.75 half a second into the 2 s group shows it
    // spans the whole group, 2 − 0.5 × 0.5.
    auto scale = BasicAnimation::make(QStringLiteral("transform.scale"));
    scale->setFromValue(2.0);
    scale->setToValue(1.0);
    auto fade = BasicAnimation::make(QStringLiteral("opacity"));
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(0.5);  // only the first half of the group
    auto group = AnimationGroup::make();
    group->setAnimations({scale, fade});
    group->setDuration(2.0);
    // Filling both ways makes the group show its first values before its begin time, which the 0.5
    // s check relies on.
    group->setFillMode(FillMode::Both);
    group->setBeginTime(1.0);  // starts a second after being added
    RecordingDelegate delegate;
    group->setDelegate(&delegate);
    view->addAnimation(group, QStringLiteral("drop"));

    advance(0.5);  // before it begins: shows its first values (fill backwards)
    EXPECT_NEAR(Interpolation::decompose(view->presentation().transform).sx, 2.0, 1e-6);
    EXPECT_TRUE(delegate.events.empty());
    advance(1.0);  // 0.5 s into the group
    EXPECT_NEAR(Interpolation::decompose(view->presentation().transform).sx, 1.75, 1e-6);
    EXPECT_NEAR(view->presentation().opacity, 1.0, 1e-6);  // the fade is over
    EXPECT_EQ(delegate.events, std::vector<std::string>{"start"});
    // 1.6 s more brings the total to 3.1 s, past the 1 s begin plus 2 s duration, so the group
    // stops finished and is removed from the view.
    advance(1.6);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"start", "stop finished"}));
    EXPECT_FALSE(view->hasAnimations());
}
