/*
 * Tests nested scroll views, where only one of them may follow a drag. A table whose header is a
 * wide horizontal strip must hand the drag to one view, chosen by the first movement of the
 * finger. A paging scroll view must take over a drag from a zoomed photo page only at that photo's
 * edge. Every case resets the offsets, drags slowly with restingDrag so no flick follows, waits a
 * second on virtual time, and checks which offsets moved.
 */
#include <gtest/gtest.h>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/ScrollViewDelegate.h"

using namespace platform;
using lists_test::Rows;

namespace {

// A table whose header is a horizontal strip of photos, 100 points high and
// three screens wide.
class NestedScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        table = View::make<TableView>(window.bounds());
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        strip = View::make<ScrollView>(QRectF(0, 0, 320, 100));
        // 960 − 320 gives the strip 640 points of sideways travel.
        strip->setContentSize(QSizeF(960, 100));
        // Without bouncing, a drag toward an edge cannot move the strip's offset past 0. A
        // positive x therefore means it really scrolled.
        strip->setBounces(false);
        table->setTableHeaderView(strip);
        window.rootView()->addSubview(table);
        // Lays out the table so its header and rows have frames before the first touch.
        table->layoutIfNeeded();
    }

    Rows rows;
    Window window;
    TouchDriver driver{window};
    std::shared_ptr<TableView> table;
    std::shared_ptr<ScrollView> strip;
};

}  // namespace

TEST_F(NestedScrollTest, TheFirstMovementDecidesWhichScrollViewFollowsTheDrag) {
    struct Case {
        const char* name;
        std::vector<QPointF> path;  // from the first point, finger down
        bool tableMoves;
        bool stripMoves;
    };
    // The first step decides each case. In the third case it is (−12, −6), mostly sideways. In the
    // fourth it is (−6, −14), mostly upward, even though both drags turn later.
    const Case cases[] = {
        {"vertical drag that starts on the strip moves the table",
         {{160, 90}, {160, 70}, {160, 40}, {160, 10}},
         true,
         false},
        {"horizontal drag moves the strip",
         {{300, 50}, {280, 50}, {200, 52}, {100, 55}},
         false,
         true},
        {"diagonal, mostly sideways at first, stays with the strip",
         {{300, 90}, {288, 84}, {260, 40}, {250, 5}},
         false,
         true},
        {"diagonal, mostly upwards at first, stays with the table",
         {{300, 90}, {294, 76}, {220, 50}, {150, 30}},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->setContentOffset(QPointF(0, 0));
        strip->setContentOffset(QPointF(0, 0));
        // Cases share the fixture, so both offsets are set back to 0 first.
        lists_test::restingDrag(driver, c.path);
        TouchDriver::wait(1);
        EXPECT_EQ(table->contentOffset().y() > 0, c.tableMoves) << table->contentOffset().y();
        EXPECT_EQ(strip->contentOffset().x() > 0, c.stripMoves) << strip->contentOffset().x();
        // Whichever view takes the drag must move only along its own axis: the table never
        // sideways, the strip never vertically.
        EXPECT_EQ(table->contentOffset().x(), 0);
        EXPECT_EQ(strip->contentOffset().y(), 0);
    }
}

namespace {

// Makes the photo the view that zooming scales inside its page.
struct Zoom : ScrollViewDelegate {
    View* photo = nullptr;
    View* viewForZoomingInScrollView(ScrollView&) override { return photo; }
};

}  // namespace

TEST(PagerTest, APagerTakesOverAtTheEdgeOfAZoomedPhoto) {
    MainQueue::instance().useVirtualTime();
    Window window;  // 320 x 568
    TouchDriver driver{window};
    auto pager = View::make<ScrollView>(QRectF(0, 0, 320, 568));
    pager->setPagingEnabled(true);
    pager->setContentSize(QSizeF(3 * 320, 568));
    window.rootView()->addSubview(pager);
    Zoom zoom;
    // The page sits at x 320, the second of the pager's three pages.
    auto page = View::make<ScrollView>(QRectF(320, 0, 320, 568));
    auto photo = View::make<ImageView>(QRectF(0, 0, 320, 568));
    zoom.photo = photo.get();
    page->addSubview(photo);
    page->setDelegate(&zoom);
    page->setMinimumZoomScale(1);
    page->setMaximumZoomScale(3);
    pager->addSubview(page);

    struct Case {
        const char* name;
        // At zoom 2 the photo is 640 wide inside a 320-wide page, so the page's x offset runs from
        // 0 to 320.
        double photoX;  // offset within the zoomed photo (0 to 320)
        double fingerDx;
        double pagerAfter;
        double photoAfter;
    };
    const Case cases[] = {
        {"at the right edge, a drag to the left turns the page", 320, -200, 640, 320},
        {"at the left edge, a drag to the right turns back", 0, 200, 0, 0},
        {"in the middle, the photo pans", 160, -100, 320, 260},
        {"at the right edge, a drag to the right pans the photo", 320, 100, 320, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pager->setContentOffset(QPointF(320, 0));
        // Going back to zoom 1 first means each case starts from the same zoom 2 state, whatever
        // the previous case left.
        page->setZoomScale(1);
        page->setZoomScale(2);
        page->setContentOffset(QPointF(c.photoX, 200));
        // The start point depends on the direction so the 200-point drag stays in the window: from
        // 290 left to 90, or from 30 right to 230.
        const QPointF start(c.fingerDx < 0 ? 290 : 30, 300);
        std::vector<QPointF> path;
        for (int i = 0; i <= 10; ++i) {
            // Ten equal steps of fingerDx / 10, all on one horizontal line.
            path.push_back(start + QPointF(c.fingerDx * i / 10, 0));
        }
        lists_test::restingDrag(driver, path);
        TouchDriver::wait(1);
        EXPECT_EQ(pager->contentOffset().x(), c.pagerAfter);
        // The photo pans one point per finger point: 160 − (−100) would move the wrong way, and
        // 160 + 100 ... rather, a 100-point drag to the left takes 160 to 260, and a 100-point
        // drag to the right takes 320 to 220.
        EXPECT_NEAR(page->contentOffset().x(), c.photoAfter, 1);
        // A purely sideways drag leaves the vertical offset of 200 set above unchanged.
        EXPECT_EQ(page->contentOffset().y(), 200);
    }
}
