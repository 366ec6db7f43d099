// The paper button's tap circle: where it starts, how large it grows, what
// clips it, and that it goes once the finger lifts.
#include <gtest/gtest.h>

#include <QTransform>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RippleButton.h"

using namespace platform;

namespace {

// Virtual time lets TouchDriver::wait run the spread and fade animations to completion without
// real delay. The driver sends its touches into this window.
class RippleButtonTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    Window window;
    TouchDriver driver{window};
};

// Returns the child's index among the parent's subviews, or -1 when the child is not a direct
// subview.
int indexIn(const View& parent, const View* child) {
    const auto& subviews = parent.subviews();
    for (size_t i = 0; i < subviews.size(); ++i) {
        if (subviews[i].get() == child) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace

TEST_F(RippleButtonTest, CircleSpreadsFromItsOriginToItsDiameterAndFadesAfterTheTouch) {
    struct Case {
        const char* name;
        bool fromTap;
        bool beyond;
        double diameter;
        QPointF expectedCenter;  // in the button
        double expectedSize;
    };
    // The button is 100 × 44 at (20, 100); the finger lands at (30, 10) in it.
    const Case cases[] = {
        {"from the tap, clipped", true, false, 0, QPointF(30, 10), 100},
        {"from the centre, beyond the bounds", false, true, 0, QPointF(50, 22), 100},
        {"a set diameter", false, false, 60, QPointF(50, 22), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = View::make<RippleButton>(QRectF(20, 100, 100, 44));
        button->setTitle(QStringLiteral("下一个"));
        button->setCornerRadius(2);
        button->setTapCircleColor(Qt::red);
        button->setRipplesFromTapLocation(c.fromTap);
        button->setRipplesBeyondBounds(c.beyond);
        button->setTapCircleDiameter(c.diameter);
        window.rootView()->addSubview(button);
        int taps = 0;
        button->addTarget(ControlEventTouchUpInside, [&](Control&) { ++taps; });
        button->layoutIfNeeded();

        // The window point (50, 110) minus the button's origin (20, 100) gives (30, 10) in the
        // button, which is where the circle of the first case starts.
        driver.down(QPointF(50, 110));
        View* circle = button->tapCircle();
        ASSERT_NE(circle, nullptr);
        // The circle is centred on the tap point when rippling from the tap; otherwise it is
        // centred on the button's centre, (50, 22).
        EXPECT_EQ(circle->center(), c.expectedCenter);
        // With no diameter set (0), the circle takes a size that is 100 for this 100 × 44 button;
        // a set diameter of 60 is used as it is.
        EXPECT_EQ(circle->bounds().size(), QSizeF(c.expectedSize, c.expectedSize));
        EXPECT_EQ(circle->backgroundColor(), QColor(Qt::red));
        // The ripple layer clips to the button exactly when the circle may not go beyond the
        // bounds.
        EXPECT_EQ(button->rippleLayer()->clipsToBounds(), !c.beyond);
        EXPECT_EQ(button->rippleLayer()->cornerRadius(), 2);
        // Above the background, below the title.
        EXPECT_LT(indexIn(*button, button->rippleLayer()), indexIn(*button, button->titleLabel()));
        TouchDriver::wait(RippleButton::kSpreadDuration + 0.05);
        // Once the spread time has passed, the transform is back to identity, so the circle is at
        // its full size.
        EXPECT_EQ(circle->transform(), QTransform());

        // Lifting inside the button fires TouchUpInside once and detaches the circle at once. The
        // ripple layer keeps the circle until the fade ends.
        driver.up(QPointF(50, 110));
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(button->tapCircle(), nullptr);
        TouchDriver::wait(RippleButton::kFadeDuration + 0.05);
        EXPECT_TRUE(button->rippleLayer()->subviews().empty());
        // Each case builds its own button, so the old one is taken out of the window first.
        button->removeFromSuperview();
    }
}

TEST_F(RippleButtonTest, DisabledButtonShowsNoCircleAndRaisedOneCastsAShadow) {
    auto flat = View::make<RippleButton>(QRectF(20, 100, 100, 44));
    // The true argument makes a raised button, the kind that casts a shadow.
    auto raised = View::make<RippleButton>(QRectF(20, 200, 100, 44), true);
    window.rootView()->addSubview(flat);
    window.rootView()->addSubview(raised);
    EXPECT_EQ(flat->shadowOpacity(), 0);
    EXPECT_GT(raised->shadowOpacity(), 0);
    flat->setEnabled(false);
    // The touch lands at (30, 10) in the disabled flat button, so no circle is made and the ripple
    // layer stays empty.
    driver.down(QPointF(50, 110));
    EXPECT_EQ(flat->tapCircle(), nullptr);
    EXPECT_TRUE(flat->rippleLayer()->subviews().empty());
    driver.up(QPointF(50, 110));
}
