/*
 * Drives a 320 × 480 scroll view inside a window with simulated drags and pinches under virtual
 * time. The tests cover paging, offset limits with insets, animated scrolling, scrollRectToVisible
 * and zooming. An Events delegate counts the callbacks and supplies the view to zoom. The fixture
 * makes a fresh scroll view and delegate for each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/ScrollViewDelegate.h"

using namespace platform;

namespace {

// The counters only grow, so tests compare them with a value saved before an action. zoomed starts
// out null until a test sets it.
struct Events : ScrollViewDelegate {
    View* zoomed = nullptr;
    std::vector<double> zoomStartScales;  // the scale each pinch began at
    View* zoomStartView = nullptr;
    int scrolls = 0, beganDragging = 0, endedDecelerating = 0, endedAnimation = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { ++beganDragging; }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++endedDecelerating; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++endedAnimation; }
    View* viewForZoomingInScrollView(ScrollView&) override { return zoomed; }
    void scrollViewWillBeginZooming(ScrollView& scroll, View* view) override {
        zoomStartScales.push_back(scroll.zoomScale());
        zoomStartView = view;
    }
};

class ScrollViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        scroll = View::make<ScrollView>(QRectF(0, 0, 320, 480));
        scroll->setDelegate(&events);
        window.rootView()->addSubview(scroll);
    }
    Events events;
    Window window;
    TouchDriver driver{window};
    std::shared_ptr<ScrollView> scroll;
};

}  // namespace

TEST_F(ScrollViewTest, PagingSettlesOnWholePagesInTheSwipedDirection) {
    // Five pages, each 320 wide, and only one screen high.
    scroll->setContentSize(QSizeF(320 * 5, 480));
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        QPointF from, to;
        double duration;
        double page;
    };
    // The pages carry over from case to case. A quick swipe goes from page 0 to 1. A slow
    // 200-point drag from 320 reaches 520, which is past the 480 half-way mark, so it settles on
    // page 2. A 100-point drag stays under the 160-point half page and returns to page 2.
    const Case cases[] = {
        {"quick swipe left goes one page on", {250, 200}, {170, 200}, 0.1, 1},
        {"slow drag past half way", {300, 200}, {100, 200}, 1.0, 2},
        {"slow drag short of half way comes back", {200, 200}, {100, 200}, 1.0, 2},
        {"quick swipe right goes one back", {100, 200}, {180, 200}, 0.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = events.endedDecelerating;
        driver.drag(c.from, c.to, c.duration, 8);
        TouchDriver::wait(1);
        EXPECT_EQ(scroll->contentOffset(), QPointF(320 * c.page, 0));
        // Every case ends in exactly one end of deceleration, even when the scroll view comes back
        // to the same page.
        EXPECT_EQ(events.endedDecelerating, before + 1);
    }
    // Nothing scrolls vertically when the content is one screen high.
    driver.drag(QPointF(160, 100), QPointF(160, 300), 0.5, 8);
    TouchDriver::wait(1);
    EXPECT_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetsAndInsetsStayInRange) {
    scroll->setContentSize(QSizeF(320, 2000));
    scroll->setContentInset(EdgeInsets{64, 0, 49, 0});
    // The top inset allows an offset of -64. The bottom limit is 2000 + 49 − 480 = 1569.
    EXPECT_EQ(scroll->minimumOffset(), QPointF(0, -64));
    EXPECT_EQ(scroll->maximumOffset(), QPointF(0, 2000 + 49 - 480));
    // x is clamped to 0 because the content is no wider than the view.
    EXPECT_EQ(scroll->clampedOffset(QPointF(50, 5000)), QPointF(0, 1569));

    scroll->setContentOffset(QPointF(0, 1000), true);
    // After 0.1 s the animation is part way; after a further 0.3 s it must be finished.
    TouchDriver::wait(0.1);
    const double midway = scroll->contentOffset().y();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    TouchDriver::wait(0.3);
    EXPECT_EQ(scroll->contentOffset().y(), 1000);
    EXPECT_EQ(events.endedAnimation, 1);
    // The animation reports didScroll on several ticks, not just once at the end.
    EXPECT_GT(events.scrolls, 5);

    // Shown clear of the insets: its bottom just above the 49-point bar.
    scroll->scrollRectToVisible(QRectF(0, 1700, 320, 100), false);
    // The rectangle's bottom (1800) must sit at 480 − 49 = 431 in the view, which gives an offset
    // of 1800 − 431 = 1369.
    EXPECT_EQ(scroll->contentOffset().y(), 1800 - 480 + 49);
    scroll->scrollRectToVisible(QRectF(0, 100, 320, 100), false);
    // The rectangle's top (100) must sit just below the 64-point top inset, which gives an offset
    // of 36.
    EXPECT_EQ(scroll->contentOffset().y(), 100 - 64);
}

TEST_F(ScrollViewTest, ZoomsTheDelegatesViewWithinItsLimits) {
    auto photo = View::make(QRectF(0, 0, 320, 480));
    scroll->addSubview(photo);
    scroll->setContentSize(QSizeF(320, 480));
    events.zoomed = photo.get();
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);

    // Fitting a 160 × 240 rectangle into the 320 × 480 view needs a scale of 2. The content and
    // the photo double in size, and the offset (80 × 2, 120 × 2) puts the rectangle's corner at
    // the top left.
    scroll->zoomToRect(QRectF(80, 120, 160, 240), false);  // the middle quarter
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), QSizeF(640, 960));
    EXPECT_EQ(photo->frame(), QRectF(0, 0, 640, 960));
    EXPECT_EQ(scroll->contentOffset(), QPointF(160, 240));

    driver.pinch(QPointF(160, 240), 50, 250);  // five times wider: capped at 3
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    // 0.5 is below the minimum, so the scale is clamped to 1. At scale 1 the content equals the
    // view, so the offset returns to (0, 0).
    scroll->setZoomScale(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollViewTest, EachPinchAnnouncesItsZoomOnceBeforeTheScaleChanges) {
    auto photo = View::make(QRectF(0, 0, 320, 480));
    scroll->addSubview(photo);
    scroll->setContentSize(QSizeF(320, 480));
    events.zoomed = photo.get();
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);
    scroll->setScrollEnabled(false);  // a pinch still zooms a scroll view that does not scroll

    driver.pinch(QPointF(160, 240), 50, 100);
    driver.pinch(QPointF(160, 240), 100, 50);
    scroll->setZoomScale(2);  // zooming in code is no pinch

    // The first pinch starts at scale 1 and ends at 2; the second starts at 2. setZoomScale sends
    // no will-begin call, so exactly two scales are recorded.
    EXPECT_EQ(events.zoomStartScales, (std::vector<double>{1, 2}));
    EXPECT_EQ(events.zoomStartView, photo.get());
}
