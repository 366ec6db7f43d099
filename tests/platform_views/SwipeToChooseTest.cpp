// The swipe-to-choose facility, a view's shake and a window whose touch
// handling is switched off.
#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

#include "Core/AppConfig.h"
#include "Platform/Animation/ViewShake.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/SwipeCardView.h"
#include "Platform/Views/SwipeToChoose.h"
#include "Platform/Views/View.h"

using namespace platform;

namespace {

// Writes down what the facility tells.
class Chooser : public SwipeToChooseDelegate {
  public:
    // Records the direction as its integer value; the tests expect 1 for a leftward choice and 2
    // for a rightward one. It also records whether the view was still in a superview when the
    // choice was reported.
    void viewWasChosen(View& view, SwipeDirection direction) override {
        heard << QStringLiteral("chosen %1").arg(int(direction));
        onScreenWhenChosen = view.superview() != nullptr;
    }
    void viewDidCancelSwipe(View&) override { heard << QStringLiteral("cancelled"); }
    QStringList heard;
    std::optional<bool> onScreenWhenChosen;
};

// Each test gets a 200 × 200 card at (60, 100) in the window. Holding the chooser in a shared
// pointer lets one test drop it before the swipe.
class SwipeToChooseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        card = View::make(QRectF(60, 100, 200, 200));
        window.rootView()->addSubview(card);
        chooser = std::make_shared<Chooser>();
    }
    // Makes the card swipeable with the given threshold, reporting to chooser. Every pan state is
    // kept in states, so the last entry shows where the drag ended.
    void swipeable(double threshold) {
        SwipeOptions options;
        options.delegate = chooser;
        options.threshold = threshold;
        options.onPan = [this](const SwipeState& state) { states.push_back(state); };
        SwipeToChoose::makeSwipeable(*card, options);
    }
    // Drags from the card's middle by dx, slowly, and lets go.
    void dragBy(double dx) {
        const QPointF from = TouchDriver::centerOf(*card);
        driver.down(from);
        for (int i = 1; i <= 10; ++i) {
            TouchDriver::wait(0.03);
            driver.move(from + QPointF(dx * i / 10, 0));
        }
        TouchDriver::wait(0.2);
        driver.up(from + QPointF(dx, 0));
    }

    Window window;
    TouchDriver driver{window};
    std::shared_ptr<View> card;
    std::shared_ptr<Chooser> chooser;
    std::vector<SwipeState> states;
};

TEST_F(SwipeToChooseTest, thePanStateGivesTheDirectionAndTheRatioToTheThreshold) {
    struct Case {
        double dx;
        SwipeDirection direction;
        double ratio;
    };
    // The ratio is |dx| / threshold, capped at 1: 50 / 100 = 0.5, 75 / 100 = 0.75, and 180 / 100
    // becomes 1.
    const Case cases[] = {
        {50, SwipeDirection::Right, 0.5},
        {-75, SwipeDirection::Left, 0.75},
        {-180, SwipeDirection::Left, 1},
    };
    swipeable(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        states.clear();
        dragBy(c.dx);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back().direction, c.direction);
        EXPECT_NEAR(states.back().thresholdRatio, c.ratio, 1e-9);
        // Lets the card finish leaving or coming back before the next case.
        TouchDriver::wait(1);
    }
}

TEST_F(SwipeToChooseTest, aDragBeyondTheThresholdChoosesAndAShorterOneReturns) {
    swipeable(100);
    const QPointF home = card->center();
    // A drag of exactly the 100-point threshold is not enough. The swipe is cancelled and the card
    // returns to its place with no transform. A drag of 101 points chooses.
    dragBy(100);
    TouchDriver::wait(1);
    EXPECT_EQ(chooser->heard, QStringList{"cancelled"});
    EXPECT_EQ(card->center(), home);
    EXPECT_TRUE(card->transform().isIdentity());

    dragBy(-101);
    // Just after lifting, only the cancellation has been heard; the choice is reported once the
    // card has finished leaving.
    EXPECT_TRUE(chooser->heard.size() == 1);  // told once it has left
    TouchDriver::wait(1);
    EXPECT_EQ(chooser->heard, (QStringList{"cancelled", "chosen 1"}));
    EXPECT_EQ(chooser->onScreenWhenChosen, false);
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(SwipeToChooseTest, withoutAThresholdAnySidewaysDragChooses) {
    // With a threshold of 0, even a 12-point drag to the right chooses, and the ratio reads 1.
    swipeable(0);
    dragBy(12);
    TouchDriver::wait(1);
    EXPECT_EQ(chooser->heard, QStringList{"chosen 2"});
    EXPECT_NEAR(states.back().thresholdRatio, 1, 1e-9);
}

TEST_F(SwipeToChooseTest, aSwipeFromCodeLeavesOnceAndOnlyForASwipeableViewOnScreen) {
    auto loose = View::make(QRectF(0, 0, 10, 10));
    // swipe refuses a view with no superview, a view that is not swipeable, and the direction
    // None. It accepts one Right swipe and refuses a second swipe while the first is under way.
    EXPECT_FALSE(SwipeToChoose::swipe(*loose, SwipeDirection::Left));
    EXPECT_FALSE(SwipeToChoose::swipe(*card, SwipeDirection::Left));
    swipeable(160);
    EXPECT_FALSE(SwipeToChoose::swipe(*card, SwipeDirection::None));
    EXPECT_TRUE(SwipeToChoose::swipe(*card, SwipeDirection::Right));
    EXPECT_FALSE(SwipeToChoose::swipe(*card, SwipeDirection::Left));
    // The refused leftward swipe has not moved the card left of its starting x of 60.
    EXPECT_GT(card->presentationFrame().x() + 1, 60);
    TouchDriver::wait(1);
    EXPECT_EQ(chooser->heard, QStringList{"chosen 2"});
    // A swipe started from code reports no pan states.
    EXPECT_TRUE(states.empty());
}

TEST_F(SwipeToChooseTest, aDelegateThatIsGoneIsNotTold) {
    swipeable(50);
    chooser.reset();
    dragBy(80);
    TouchDriver::wait(1);
    // The card still leaves the window even though the delegate is gone.
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(SwipeToChooseTest, theCardsIndicatorsFadeInTowardTheirSide) {
    SwipeCardView::Options options;
    options.swipe.threshold = 100;
    auto swipeCard = View::make<SwipeCardView>(QRectF(20, 20, 200, 260), options);
    window.rootView()->addSubview(swipeCard);
    const QPointF from = TouchDriver::centerOf(*swipeCard);
    driver.down(from);
    TouchDriver::wait(0.05);
    driver.move(from + QPointF(30, 0));
    TouchDriver::wait(0.05);
    driver.move(from + QPointF(60, 0));
    // A 60-point drag to the right against a threshold of 100 gives the liked indicator an alpha
    // of 0.6. Moving back to −40 gives it 0 and gives the nope indicator 0.4.
    EXPECT_NEAR(swipeCard->likedView()->alpha(), 0.6, 1e-9);
    EXPECT_EQ(swipeCard->nopeView()->alpha(), 0);
    TouchDriver::wait(0.05);
    driver.move(from + QPointF(-40, 0));
    EXPECT_EQ(swipeCard->likedView()->alpha(), 0);
    EXPECT_NEAR(swipeCard->nopeView()->alpha(), 0.4, 1e-9);
    driver.up(from + QPointF(-40, 0));
}

TEST_F(SwipeToChooseTest, aWindowWithoutTouchesLetsADragUnderWayFinishButTakesNoNewFinger) {
    swipeable(100);
    int taps = 0;
    auto button = View::make(QRectF(0, 400, 80, 40));
    button->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer&) { ++taps; }));
    window.rootView()->addSubview(button);

    const QPointF from = TouchDriver::centerOf(*card);
    driver.down(from);
    TouchDriver::wait(0.05);
    driver.move(from + QPointF(40, 0));
    // Touches are switched off in the middle of the drag. The drag under way still runs to 150
    // points and chooses to the right.
    window.setUserInteractionEnabled(false);
    TouchDriver::wait(0.05);
    driver.move(from + QPointF(150, 0));
    TouchDriver::wait(0.2);
    driver.up(from + QPointF(150, 0));
    TouchDriver::wait(1);
    EXPECT_EQ(chooser->heard, QStringList{"chosen 2"});

    // A new tap is ignored while touches are off, and it counts once they are back on.
    driver.tap(*button);
    TouchDriver::wait(0.5);
    EXPECT_EQ(taps, 0);
    window.setUserInteractionEnabled(true);
    driver.tap(*button);
    TouchDriver::wait(0.5);
    EXPECT_EQ(taps, 1);
}

TEST(ViewShakeTest, aShakeSwingsWhatIsShownAndComesToRestInPlace) {
    MainQueue::instance().useVirtualTime();
    auto view = View::make(QRectF(100, 100, 40, 40));
    for (auto axis : {ViewShake::Axis::Horizontal, ViewShake::Axis::Vertical}) {
        SCOPED_TRACE(int(axis));
        ViewShake::shake(*view, axis);
        double furthest = 0;
        for (int i = 0; i < 40; ++i) {
            MainQueue::instance().advance(0.01);
            const QPointF moved = view->presentation().position - view->center();
            // The view moves only along the shake's own axis; the other coordinate stays exactly
            // at the centre.
            EXPECT_EQ(axis == ViewShake::Axis::Horizontal ? moved.y() : moved.x(), 0);
            furthest = std::max(furthest, std::abs(moved.x()) + std::abs(moved.y()));
        }
        EXPECT_GT(furthest, 5);
        // The swing goes further than 5 points but never beyond kAmplitude.
        EXPECT_LE(furthest, ViewShake::kAmplitude + 1e-9);
        MainQueue::instance().advance(0.1);
        // After 0.5 s the presentation is back at the centre (120, 120), and the model frame has
        // not moved at any point.
        EXPECT_EQ(view->presentation().position, QPointF(120, 120));
        EXPECT_EQ(view->frame(), QRectF(100, 100, 40, 40));
    }
}

// The address is read from the configuration on each call, so a change made after reset shows at
// once, and an empty setting gives an empty address.
TEST(UsageStatsAdvertisementTest, theAddressIsTheConfiguredPage) {
    UsageStatsSdk& sdk = UsageStatsSdk::shared();
    sdk.reset();
    AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"),
                                   QStringLiteral("http://ads.example/banner"));
    EXPECT_EQ(sdk.advertisementPageUrl(), QStringLiteral("http://ads.example/banner"));
    // Clears the setting so that later tests do not see this address.
    AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"), QString());
    EXPECT_EQ(sdk.advertisementPageUrl(), QString());
}

}  // namespace
