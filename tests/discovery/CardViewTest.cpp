// The member card of the featured stack under one finger: what a drag shows
// on the card and the stack's buttons, where the card ends, and the tap.
#include <QTransform>

#include <cmath>

#include "CardsFixture.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Views/ImageView.h"
#include "ViewControllers/Discovery/CardView.h"
#include "ViewControllers/Discovery/PhotoStack.h"

using platform::Bundle;

namespace {

// m11 is the horizontal scale only while the transform has no rotation or shear, so this reads the
// scale of the stamp and the buttons directly.
double scaleOf(const platform::View& view) {
    return view.transform().m11();
}

// Two views show the same picture here when their bitmaps compare equal to the bundle image of
// that name.
bool shows(const platform::ImageView& view, const char* image) {
    return view.image().bitmap() == Bundle::image(QLatin1String(image)).bitmap();
}

// For a transform made by QTransform::rotate(a), m11 is cos a and m12 is sin a, so this gives a
// back; rotate(10) gives m11 ≈ 0.985 and m12 ≈ 0.174, and atan2 turns that into 10.
double degreesOf(const QTransform& t) {
    return std::atan2(t.m12(), t.m11()) * 180.0 / M_PI;
}

// Records what the card tells its stack, then lets the stack hear it too.
class Listener : public CardViewDelegate {
  public:
    explicit Listener(std::shared_ptr<PhotoStack> stack) : stack(std::move(stack)) {}
    void cardViewWillReturnToCenterFrom(CardView&, CardViewLocation) override {
        heard << QStringLiteral("willReturn");
    }
    void cardViewDidReturnToCenterFrom(CardView&, CardViewLocation) override {
        heard << QStringLiteral("didReturn");
    }
    // The two offscreen calls are passed on so the stack can act on them; the fly-off case then
    // finds the card gone from the stack's photos.
    void cardViewWillGoOffscreenFrom(CardView& card, CardViewLocation at) override {
        heard << QStringLiteral("willGo");
        stack->cardViewWillGoOffscreenFrom(card, at);
    }
    void cardViewDidGoOffscreenFrom(CardView& card, CardViewLocation at) override {
        heard << QStringLiteral("didGo");
        stack->cardViewDidGoOffscreenFrom(card, at);
    }
    // Shared with the fixture, so the listener keeps the stack alive for as long as the card may
    // call it.
    std::shared_ptr<PhotoStack> stack;
    QStringList heard;
};

class CardViewTest : public DiscoveryTest {
  protected:
    // The fixture waits until the stack holds ten photos before it picks the last one, so a test
    // never drags a card that is still being dealt.
    void SetUp() override {
        DiscoveryTest::SetUp();
        stack = std::make_shared<PhotoStack>();
        show(stack);
        ASSERT_TRUE(settle([&] { return stack->photos().size() == 10; }));
        card = stack->photos().last();
        listener = std::make_shared<Listener>(stack);
        card->setDelegate(listener);
    }

    // Puts a finger on the card at `grab` (card coordinates) and moves it 10
    // points right, where the drag begins; answers that window point.
    QPointF grab(const QPointF& at) {
        // With nullptr as the target, the point is converted to window coordinates, which is where
        // the touch dispatcher works.
        const QPointF start = card->convertPointTo(at, nullptr);
        press(start);
        moveFinger(start + QPointF(10, 0));
        // Tests measure their moves from this point, not from the press; a case's d of -40 puts
        // the finger 40 points right of where the drag began.
        return start + QPointF(10, 0);
    }
    // This point is centred across the card and three quarters of the way down; the tilt test uses
    // it to pick the direction of the tilt.
    QPointF lowerHalf() const {
        return {card->bounds().width() / 2, card->bounds().height() * 0.75};
    }
    QPointF upperHalf() const {
        return {card->bounds().width() / 2, card->bounds().height() * 0.25};
    }

    std::shared_ptr<PhotoStack> stack;
    std::shared_ptr<CardView> card;
    std::shared_ptr<Listener> listener;
};

TEST_F(CardViewTest, aDragShowsTheStampAndSwellsTheButtonOfItsSide) {
    struct Case {
        double d;  // where the drag began minus where the finger is
        const char* stamp;
        double stampAlpha;
        double ringScale;
        double passScale;
        const char* passImage;
    };
    // The table's values fit linear rules: the stamp alpha is |d|/80, capped at 1; the ring grows
    // by |d|/120 on a right drag (4/3 at 40, 2 at 120); the pass button grows by |d|/160 on a left
    // drag (1.25 at 40, 1.5 at 80).
    const Case cases[] = {
        {-40, "_select_like.png", 0.5, 4.0 / 3.0, 1, "_button_dislike"},
        {-120, "_select_like.png", 1, 2, 1, "_button_dislike"},
        {80, "_select_dislike.png", 1, 1, 1.5, "_button_dislike_pass"},
        {40, "_select_dislike.png", 0.5, 1, 1.25, "_button_dislike_pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const QPointF began = grab(lowerHalf());
        // Subtracting d puts the finger at began.x − d, so a negative d is a drag to the right,
        // towards the like stamp.
        moveFinger(began - QPointF(c.d, 0));
        EXPECT_TRUE(shows(*card->imageViewLike(), c.stamp));
        EXPECT_NEAR(card->imageViewLike()->alpha(), c.stampAlpha, 1e-9);
        EXPECT_NEAR(scaleOf(*card->imageViewLike()), 1.5, 1e-9);
        EXPECT_NEAR(scaleOf(*stack->imageViewRing()), c.ringScale, 1e-9);
        EXPECT_NEAR(scaleOf(*stack->imageViewPass()), c.passScale, 1e-9);
        EXPECT_TRUE(shows(*stack->imageViewPass(), c.passImage));
        EXPECT_TRUE(shows(*stack->imageViewRing(), "_button_like"));
        // Back to the start: the card returns and the buttons rest.
        moveFinger(began);
        lift(began);
        driver->advance(1);
        EXPECT_NEAR(scaleOf(*stack->imageViewPass()), 1, 1e-9);
        EXPECT_NEAR(scaleOf(*stack->imageViewRing()), 1, 1e-9);
        EXPECT_TRUE(shows(*stack->imageViewPass(), "_button_dislike"));
    }
}

TEST_F(CardViewTest, aDragShorterThanEightyPointsReturnsAndEightyFliesOff) {
    struct Case {
        double d;
        bool flies;
    };
    // The flying case comes last because the card leaves the stack, and no later case could drag
    // it.
    for (const Case& c : {Case{79, false}, Case{-79, false}, Case{80, true}}) {
        SCOPED_TRACE(c.d);
        listener->heard.clear();
        // The resting place is read before the grab, so a card that returns can be compared with
        // where it started.
        const QPointF rest = card->frame().topLeft();
        const QPointF began = grab(lowerHalf());
        moveFinger(began - QPointF(c.d, 0));
        lift(began - QPointF(c.d, 0));
        driver->advance(1);
        if (c.flies) {
            EXPECT_EQ(listener->heard, (QStringList{"willGo", "didGo"}));
            EXPECT_FALSE(stack->photos().contains(card));
        } else {
            EXPECT_EQ(listener->heard, (QStringList{"willReturn", "didReturn"}));
            EXPECT_NEAR(card->frame().x(), rest.x(), 1e-6);
            EXPECT_NEAR(card->frame().y(), rest.y(), 1e-6);
            EXPECT_TRUE(card->transform().isIdentity());
            EXPECT_NEAR(card->imageViewLike()->alpha(), 0, 1e-9);
        }
    }
}

// The moves are 0.01 s apart and the lift comes with no rest, so the finger is still moving when
// it leaves; even at that speed, 50 points is short of the 80 needed, and the card returns.
TEST_F(CardViewTest, aFastFlickThatEndsFiftyPointsAwayReturns) {
    const QPointF rest = card->frame().topLeft();
    const QPointF began = grab(lowerHalf());
    moveFinger(began - QPointF(-25, 0), 0.01);
    moveFinger(began - QPointF(-50, 0), 0.01);
    lift(began - QPointF(-50, 0), 0);
    driver->advance(1.5);
    EXPECT_EQ(listener->heard, (QStringList{"willReturn", "didReturn"}));
    EXPECT_NEAR(card->frame().x(), rest.x(), 1e-6);
}

TEST_F(CardViewTest, theTiltFollowsTheGrabbedHalfAndStaysWithinTenDegrees) {
    struct Case {
        bool upper;
        double d;
        double sign;  // of the angle
        bool clamped;
    };
    const Case cases[] = {
        {false, -30, -1, false},  // right, lower half: counter-clockwise
        {true, -30, 1, false},    // right, upper half: clockwise
        {false, 30, 1, false},
        {false, -250, -1, true},
    };
    // Each case puts the finger back and lets the card settle, so the next angle is measured from
    // an upright card.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upper << " " << c.d);
        const QPointF began = grab(c.upper ? upperHalf() : lowerHalf());
        moveFinger(began - QPointF(c.d, 0));
        const double angle = degreesOf(card->transform());
        EXPECT_GT(angle * c.sign, 0);
        EXPECT_LE(std::abs(angle), 10 + 1e-9);
        if (c.clamped) {
            EXPECT_NEAR(std::abs(angle), 10, 1e-9);
        }
        moveFinger(began);
        lift(began);
        driver->advance(1);
    }
}

// A left drag of 120 is past 80, so the card flies off; its centre ends at minus its width.
TEST_F(CardViewTest, aCardFlownOffToTheLeftEndsAtMinusItsWidth) {
    const QPointF began = grab(lowerHalf());
    moveFinger(began - QPointF(120, 0));
    lift(began - QPointF(120, 0));
    driver->advance(1);
    EXPECT_NEAR(card->center().x(), -card->bounds().width(), 1e-9);
}

// The 7° turn makes the frame a bounding box of the rotated card, so an unchanged frame shows that
// the position was moved to make up for the new anchor.
TEST_F(CardViewTest, movingTheAnchorPointLeavesTheCardWhereItIs) {
    QTransform turned;
    turned.rotate(7);
    card->setTransform(turned);
    const QRectF before = card->frame();
    CardView::setAnchorPoint(QPointF(0.2, 0.9), *card);
    EXPECT_EQ(card->anchorPoint(), QPointF(0.2, 0.9));
    EXPECT_NEAR(card->frame().x(), before.x(), 1e-9);
    EXPECT_NEAR(card->frame().y(), before.y(), 1e-9);
    EXPECT_NEAR(card->frame().width(), before.width(), 1e-9);
}

// The search item count of 1 shows that the tap recorded exactly one browsed member, the card's
// own.
TEST_F(CardViewTest, aTapOpensTheProfileOfTheCardsMember) {
    ASSERT_TRUE(driver->tap(card.get()));
    driver->advance(1);
    EXPECT_EQ(topName(), QStringLiteral("UserDetails2"));
    EXPECT_EQ(UsersManager::share().getSearchItemCount(), 1);
    const auto browsed = UsersManager::share().getSearchItem();
    ASSERT_TRUE(browsed.has_value());
    EXPECT_EQ(browsed->uid, card->data().uid);
}

using CardPictureTest = DiscoveryTest;

// withAvatars gives every member a big avatar, and the extra second lets those pictures arrive
// before the drag.
TEST_F(CardPictureTest, tabZeroMidDragWithTheLikeStampIsWrittenAsAPicture) {
    withAvatars = true;
    auto stack = std::make_shared<PhotoStack>();
    show(stack);
    ASSERT_TRUE(settle([&] { return stack->photos().size() == 10; }));
    driver->advance(1);
    auto card = stack->photos().last();
    const QPointF start = card->convertPointTo(QPointF(110, 200), nullptr);
    press(start);
    moveFinger(start + QPointF(10, 0));
    // The finger ends 60 points right of where the drag began, so the stamp alpha is 60/80 = 0.75,
    // above the 0.7 checked.
    moveFinger(start + QPointF(70, 0));
    EXPECT_GT(card->imageViewLike()->alpha(), 0.7);
    EXPECT_TRUE(
        driver->savePng(testing_support::outputPath(QStringLiteral("photostack-drag.png"))));
    lift(start + QPointF(70, 0));
    driver->advance(1);
}

}  // namespace
