/*
 * Drives gesture recognizers, controls and a live window with synthetic touches, mouse clicks and
 * key presses, and checks what each one reports. Every test builds a fresh window whose root view
 * holds a 200x200 target view, and sends its input through a TouchDriver bound to that window.
 * SetUp puts the main queue on virtual time before any view exists, so timed behaviour such as the
 * double-tap wait and the long-press delay runs off the time the tests advance with
 * TouchDriver::wait and MainQueue::advance. Recognizers are attached to the target or its
 * subviews, and their callbacks write into locals that the test then checks.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/LongPressGestureRecognizer.h"
#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Input/PinchGestureRecognizer.h"
#include "Platform/Input/SwipeGestureRecognizer.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Input/Touch.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TextField.h"
#include "Platform/Views/View.h"

using namespace platform;
using State = GestureRecognizer::State;

namespace {

// The target's frame (60, 100, 200, 200) is in root coordinates, so it covers x 60 to 260 and y
// 100 to 300 of the window.
class TouchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Virtual time is switched on before any view or recognizer is made, so every timer they
        // schedule later runs on it.
        MainQueue::instance().useVirtualTime();
        target = View::make(QRectF(60, 100, 200, 200));
        window.rootView()->addSubview(target);
    }

    Window window;
    std::shared_ptr<View> target;
    // The driver is declared after the window and takes it by reference, so the window is always
    // constructed first.
    TouchDriver driver{window};
};

// Records what reaches a view.
struct TouchLog : View {
    using View::View;
    // A run of moves is logged as one "moved" entry, so the log does not depend on how many move
    // events the driver sends.
    std::vector<std::string> log;
    void touchesBegan(const Touches&) override { log.push_back("began"); }
    void touchesMoved(const Touches&) override {
        if (log.empty() || log.back() != "moved") {
            log.push_back("moved");
        }
    }
    void touchesEnded(const Touches&) override { log.push_back("ended"); }
    void touchesCancelled(const Touches&) override { log.push_back("cancelled"); }
};

}  // namespace

TEST_F(TouchTest, TapsByCountWithTheDoubleTapWinningOverTheSingle) {
    int singles = 0, doubles = 0;
    auto single = TapGestureRecognizer::make([&](GestureRecognizer&) { ++singles; });
    auto twice = TapGestureRecognizer::make([&](GestureRecognizer&) { ++doubles; });
    twice->setNumberOfTapsRequired(2);
    // The single-tap recognizer now waits until the double-tap one fails, which is why the first
    // tap leaves singles at 0 until time passes.
    single->requireGestureRecognizerToFail(twice);
    target->addGestureRecognizer(single);
    target->addGestureRecognizer(twice);

    driver.tap(*target);
    EXPECT_EQ(singles, 0);  // still waiting to see whether a second tap comes
    // 0.4 seconds is enough for the double-tap recognizer to give up on a second tap, and that
    // releases the single one.
    TouchDriver::wait(0.4);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 0);

    // With two taps the double recognizer fires, so the single one fails and its count stays at 1.
    driver.tap(*target, 2);
    TouchDriver::wait(0.4);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 1);

    // Outside the view nothing is recognised; a tap that wanders is no tap.
    driver.tap(QPointF(10, 10));
    // A 30-point drag from the centre moves too far to count as a tap for either recognizer.
    driver.drag(TouchDriver::centerOf(*target), TouchDriver::centerOf(*target) + QPointF(30, 0));
    TouchDriver::wait(0.4);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(doubles, 1);
}

TEST_F(TouchTest, SwipeRecognisesOnlyItsDirections) {
    std::vector<unsigned> seen;
    auto swipe = SwipeGestureRecognizer::make(
        SwipeDirectionLeft | SwipeDirectionUp, [&](GestureRecognizer& g) {
            // The callback reads the one direction that was recognised, never the whole mask it
            // was made with.
            seen.push_back(static_cast<SwipeGestureRecognizer&>(g).recognizedDirection());
        });
    target->addGestureRecognizer(swipe);
    struct Case {
        const char* name;
        QPointF delta;
        double duration;
        std::vector<unsigned> expected;
    };
    // Diagonal fails although both of its parts are wanted: a swipe must run along a single axis.
    const Case cases[] = {
        {"left", {-120, 0}, 0.15, {SwipeDirectionLeft}},
        {"up", {0, -120}, 0.15, {SwipeDirectionUp}},
        {"right is not wanted", {120, 0}, 0.15, {}},
        {"too slow", {-120, 0}, 1.5, {}},
        {"too short", {-30, 0}, 0.15, {}},
        {"diagonal", {-100, -100}, 0.15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        driver.swipe(*target, c.delta, c.duration);
        EXPECT_EQ(seen, c.expected);
        // The pause keeps each swipe apart from the next, so the cases cannot combine into one
        // gesture.
        TouchDriver::wait(0.5);
    }
}

TEST_F(TouchTest, LongPressBeginsAfterItsDurationAndCancelsTheViewsTouches) {
    auto logView = View::make<TouchLog>(QRectF(0, 0, 200, 200));
    target->addSubview(logView);
    std::vector<State> states;
    auto press = LongPressGestureRecognizer::make(
        [&](GestureRecognizer& g) { states.push_back(g.state()); });
    target->addGestureRecognizer(press);

    const QPointF at = TouchDriver::centerOf(*target);
    driver.down(at);
    // After 0.3 seconds nothing has begun; after 0.6 seconds in total it has, so the minimum press
    // duration lies between the two.
    TouchDriver::wait(0.3);
    EXPECT_TRUE(states.empty());
    TouchDriver::wait(0.3);
    EXPECT_EQ(states, std::vector<State>{State::Began});
    // Once the press has begun, a 40-point move gives Changed instead of failing it, and lifting
    // the finger ends it.
    driver.move(at + QPointF(40, 0));
    driver.up(at + QPointF(40, 0));
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Ended}));
    // The view saw the finger land, then lost it to the gesture.
    EXPECT_EQ(logView->log, (std::vector<std::string>{"began", "cancelled"}));

    // Lifted early: no long press, and the view gets the whole sequence.
    states.clear();
    logView->log.clear();
    // The finger is held for only 0.2 seconds, short of the duration, so the recognizer never
    // begins and the touches are not cancelled.
    driver.longPress(at, 0.2);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(logView->log, (std::vector<std::string>{"began", "ended"}));

    // Moving too far before the time is up fails it.
    driver.down(at);
    // A 20-point move before the duration runs out fails the press, and waiting a full second
    // afterwards does not revive it.
    driver.move(at + QPointF(0, 20));
    TouchDriver::wait(1);
    driver.up(at + QPointF(0, 20));
    EXPECT_TRUE(states.empty());
}

TEST_F(TouchTest, PanAndPinchFollowTheFingers) {
    QPointF translation;
    std::vector<State> panStates;
    auto pan = PanGestureRecognizer::make([&](GestureRecognizer& g) {
        panStates.push_back(g.state());
        // Translation is measured in the target's coordinates and holds the total distance from
        // the first touch, so its last value is the whole (60, -30) drag.
        translation = static_cast<PanGestureRecognizer&>(g).translationInView(target.get());
    });
    target->addGestureRecognizer(pan);
    const QPointF c = TouchDriver::centerOf(*target);
    // The drag is sent in 6 steps over 0.3 seconds, which yields Began, some Changed states and
    // then Ended.
    driver.drag(c, c + QPointF(60, -30), 0.3, 6);
    EXPECT_EQ(panStates.front(), State::Began);
    EXPECT_EQ(panStates.back(), State::Ended);
    EXPECT_NEAR(translation.x(), 60, 1e-6);
    EXPECT_NEAR(translation.y(), -30, 1e-6);

    // The pan is removed so that it cannot compete with the pinch for the same two fingers.
    target->removeGestureRecognizer(pan.get());
    double scale = 0;
    auto pinch = PinchGestureRecognizer::make(
        [&](GestureRecognizer& g) { scale = static_cast<PinchGestureRecognizer&>(g).scale(); });
    target->addGestureRecognizer(pinch);
    // The fingers spread from 40 apart to 120 apart, so the scale is 120 / 40 = 3.
    driver.pinch(c, 40, 120);
    EXPECT_NEAR(scale, 3.0, 1e-6);
    EXPECT_EQ(pinch->state(), State::Ended);
}

TEST_F(TouchTest, ButtonSendsTouchUpInsideOnlyWhenLiftedOnIt) {
    auto button = View::make<Button>(QRectF(20, 20, 100, 40));
    button->setTitle(QStringLiteral("确定"));
    // The highlighted title appears only while a finger is down on the button.
    button->setTitle(QStringLiteral("按下"), ControlStateHighlighted);
    target->addSubview(button);
    int inside = 0, outside = 0;
    button->addTarget(ControlEventTouchUpInside, [&](Control&) { ++inside; });
    button->addTarget(ControlEventTouchUpOutside, [&](Control&) { ++outside; });

    const QPointF c = TouchDriver::centerOf(*button);
    driver.down(c);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->currentTitle(), QStringLiteral("按下"));
    driver.up(c);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(inside, 1);

    driver.drag(c, c + QPointF(0, 150));  // well past the 70-point margin
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 1);

    // A disabled button sends neither event and drops the highlight, so the normal title shows.
    button->setEnabled(false);
    driver.tap(*button);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(button->currentTitle(), QStringLiteral("确定"));  // no disabled title: the normal one
}

TEST_F(TouchTest, TheLiveWindowTurnsMouseAndKeysIntoTouchesAndTyping) {
    auto button = View::make<Button>(QRectF(20, 20, 100, 40));
    button->setTitle(QStringLiteral("发送"));
    target->addSubview(button);
    auto field = View::make<TextField>(QRectF(20, 100, 160, 30));
    target->addSubview(field);
    int taps = 0;
    button->addTarget(ControlEventTouchUpInside, [&](Control&) { ++taps; });
    window.show();
    QWidget* surface = window.widget();
    // The surface is 320x568, the same size as the root view, so window points map directly onto
    // widget points.
    ASSERT_EQ(surface->size(), QSize(320, 568));

    const QPoint onButton = TouchDriver::centerOf(*button).toPoint();
    // A left click on the surface reaches the button as a touch that begins and ends on it, which
    // is a touch up inside.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(taps, 1);

    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier,
                      TouchDriver::centerOf(*field).toPoint());
    ASSERT_TRUE(field->isFirstResponder());
    QTest::keyClicks(surface, QStringLiteral("hi"));
    // Backspace deletes the last typed character, leaving "h" out of "hi".
    QTest::keyClick(surface, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("h"));
    field->resignFirstResponder();

    // What it paints is the root view's tree.
    target->setBackgroundColor(QColor(200, 30, 60));
    const QImage grabbed = surface->grab().toImage();
    // (250, 290) lies inside the target, which spans 60 to 260 by 100 to 300, and outside the
    // button (80 to 180, 120 to 160) and the field (80 to 240, 200 to 230), so the target's
    // background shows there.
    const QPoint onTarget(250, 290);
    // The grab is in device pixels, so the point in window coordinates is scaled by the device
    // pixel ratio before the pixel is read.
    EXPECT_EQ(grabbed.pixelColor(onTarget * surface->devicePixelRatioF()), QColor(200, 30, 60));
    // (5, 5) is outside the target, so the white behind the root view shows there.
    EXPECT_EQ(grabbed.pixelColor(QPoint(5, 5) * surface->devicePixelRatioF()), QColor(Qt::white));
}

TEST_F(TouchTest, ASingleTapOnAButtonIsTheButtonsNotItsSuperviewsTapRecognizer) {
    auto button = View::make<Button>(QRectF(20, 20, 100, 40));
    target->addSubview(button);
    int pressed = 0, singles = 0, doubles = 0;
    button->addTarget(ControlEventTouchUpInside, [&](Control&) { ++pressed; });
    auto single = TapGestureRecognizer::make([&](GestureRecognizer&) { ++singles; });
    auto twice = TapGestureRecognizer::make([&](GestureRecognizer&) { ++doubles; });
    twice->setNumberOfTapsRequired(2);
    target->addGestureRecognizer(single);
    target->addGestureRecognizer(twice);

    driver.tap(*button);
    // Advancing a second is past any wait for a second tap, so every recognizer has settled before
    // the counts are read.
    MainQueue::instance().advance(1);
    EXPECT_EQ(pressed, 1);
    // The button takes the single tap as its own action, so the superview's single-tap recognizer
    // never fires.
    EXPECT_EQ(singles, 0);

    driver.tap(*target);  // beside the button the recognizer takes the tap
    MainQueue::instance().advance(1);
    EXPECT_EQ(singles, 1);

    button->setEnabled(false);  // a disabled button leaves the tap to it
    driver.tap(*button);
    MainQueue::instance().advance(1);
    EXPECT_EQ(singles, 2);

    button->setEnabled(true);  // a double tap is no default action of a button
    driver.tap(*button, 2);
    MainQueue::instance().advance(1);
    // The button does not claim the double tap, so it reaches the superview's double-tap
    // recognizer.
    EXPECT_EQ(doubles, 1);
}
