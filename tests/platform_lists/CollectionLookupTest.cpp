/*
 * Tests how a CollectionView with a FlowLayout answers three questions: which items are visible,
 * which item lies under a point, and which cells leave the view after a scroll. Grid serves as
 * both data source and delegate. makeGrid builds a 320 × 568 view around it and lays it out once.
 * Each test then moves the view with setContentOffset and compares its answers with a brute-force
 * pass over frameForItem. Every test switches MainQueue to virtual time before building a view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"

using namespace platform;

namespace {

// A grid of 72-point items, four to a line, in sections with headers; every
// fifth item is taller.
struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    // How many sections and items per section the grid reports. Tests change these before
    // makeGrid.
    int sections = 1;
    int items = 100;
    // Filled by didEndDisplayingCell, one entry per item reported as gone, kept with its cell's
    // address.
    std::vector<std::pair<IndexPath, CollectionViewCell*>> ended;  // items that left the view
    int numberOfSections(CollectionView&) override { return sections; }
    int numberOfItems(CollectionView&, int) override { return items; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& grid,
                                                    const IndexPath&) override {
        auto cell = grid.dequeueReusableCell(QStringLiteral("item"));
        // Reuses a queued cell when one exists, otherwise makes a new one with the same reuse
        // name.
        return cell ? cell : View::make<CollectionViewCell>(QStringLiteral("item"));
    }
    std::shared_ptr<View> viewForSupplementaryElement(CollectionView&, const QString&,
                                                      const IndexPath&) override {
        return View::make<View>();
    }
    QSizeF sizeForItem(CollectionView&, const IndexPath& ip) override {
        // Rows 0, 5, 10 and so on are 96 high, so lines have mixed heights and lookups cannot
        // assume a fixed line pitch.
        return QSizeF(72, ip.row % 5 == 0 ? 96 : 72);
    }
    void didEndDisplayingCell(CollectionView&, CollectionViewCell& cell,
                              const IndexPath& ip) override {
        // The cell's address is stored so it can be matched against what cellForItem returned
        // before the scroll.
        ended.emplace_back(ip, &cell);
    }
};

std::shared_ptr<CollectionView> makeGrid(Grid& grid) {
    // The usable width is 320 − 5 − 5 = 310. Four items take 4 × 72 + 3 × 4 = 300 and fit, while
    // five would need 376. That is why lines hold four items.
    FlowLayout layout;
    layout.itemSize = QSizeF(72, 72);
    layout.minimumInteritemSpacing = 4;
    layout.minimumLineSpacing = 6;
    layout.sectionInset = {5, 5, 5, 5};
    layout.headerReferenceSize = QSizeF(320, 30);
    auto view = View::make<CollectionView>(QRectF(0, 0, 320, 568), layout);
    view->setDataSource(&grid);
    view->setDelegate(&grid);
    // Lays the view out once so frames and visible items exist before the test queries them.
    view->layoutIfNeeded();
    return view;
}

}  // namespace

TEST(CollectionLookupTest, VisibleItemsAndHitsMatchTheirFrames) {
    MainQueue::instance().useVirtualTime();
    Grid grid;
    grid.sections = 3;
    grid.items = 41;
    auto view = makeGrid(grid);
    // The offsets reach into later sections: three sections of 41 items (11 lines each) run well
    // past 1,200 points.
    for (double offset : {0.0, 250.0, 700.0, 1200.0}) {
        SCOPED_TRACE(offset);
        view->setContentOffset(QPointF(0, offset));
        const QRectF visible = view->bounds();
        std::vector<IndexPath> expected;
        // The expected list is built section by section, item by item. indexPathsForVisibleItems
        // must return the same items in that same order.
        for (int s = 0; s < grid.sections; ++s) {
            for (int i = 0; i < grid.items; ++i) {
                // Frames and bounds share content coordinates, so any item whose frame touches the
                // visible rect counts, even partly.
                if (view->frameForItem({s, i}).intersects(visible)) {
                    expected.push_back({s, i});
                }
            }
        }
        EXPECT_EQ(view->indexPathsForVisibleItems(), expected);
        for (const IndexPath& ip : expected) {
            const QRectF frame = view->frameForItem(ip);
            EXPECT_EQ(view->indexPathForItemAtPoint(frame.center()), ip);
            // A point just inside the top-left corner tests the edge of the frame, not only its
            // centre.
            EXPECT_EQ(view->indexPathForItemAtPoint(frame.topLeft() + QPointF(1, 1)), ip);
        }
    }
    // Between items, and in a header, there is nothing to hit.
    const QRectF first = view->frameForItem({0, 0});
    // Two points right of the first item falls inside the 4-point gap between items on a line.
    EXPECT_EQ(view->indexPathForItemAtPoint(QPointF(first.right() + 2, first.center().y())),
              std::nullopt);
    // Like frames, this point is in content coordinates, so the answer does not depend on the
    // offset the loop left behind.
    EXPECT_EQ(view->indexPathForItemAtPoint(QPointF(100, 10)), std::nullopt);
}

TEST(CollectionLookupTest, AScrollFrameCostsTheSameAtAHundredThousandItems) {
    MainQueue::instance().useVirtualTime();
    // The cheapest of seven runs of 100 frames, each frame one scroll step
    // and one hit test (the cheapest, so that a busy machine counts less).
    // Checking every item costs milliseconds a frame at 100,000 items.
    auto frameCost = [](int items) {
        Grid grid;
        grid.items = items;
        auto view = makeGrid(grid);
        double best = 1e9;
        for (int run = 0; run < 7; ++run) {
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < 100; ++frame) {
                // Each frame moves the view 3 points further, starting at 1,000. The hit point
                // stays 300 points below the top of the view.
                view->setContentOffset(QPointF(0, 1000 + frame * 3));
                (void)view->indexPathForItemAtPoint(QPointF(100, 1300 + frame * 3));
            }
            best = std::min(
                best,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // Seconds per frame: the best 100-frame run divided by 100.
        return best / 100;
    };
    const double small = frameCost(100);
    const double large = frameCost(100000);
    // The 100,000-item grid may cost at most three times the 100-item grid plus 250 µs per frame.
    // The fixed allowance keeps a very small baseline from making the bound impossibly tight.
    EXPECT_LT(large, small * 3 + 250e-6)
        << "small " << small * 1e6 << " us, large " << large * 1e6 << " us";
}

// Checks that scrolling reports each item that was on screen, together with the cell it had,
// through didEndDisplayingCell.
TEST(CollectionLookupTest, ItemsScrolledOutOfViewAreReportedWithTheirCells) {
    MainQueue::instance().useVirtualTime();
    Grid grid;
    grid.items = 60;
    auto view = makeGrid(grid);
    const std::vector<IndexPath> before = view->indexPathsForVisibleItems();
    std::vector<std::pair<IndexPath, CollectionViewCell*>> expected;
    for (const IndexPath& ip : before) {
        // The cell pointers are captured before scrolling, while each item still has its cell.
        expected.emplace_back(ip, view->cellForItem(ip));
    }
    // Building and laying out the view alone must report no item as ended.
    EXPECT_TRUE(grid.ended.empty());

    view->setContentOffset(view->maximumOffset());  // past every item shown before
    // The ended reports come from this layout pass, after the offset change.
    view->layoutIfNeeded();

    // Both lists are sorted so the order of the reports does not matter. Pairs sort by index path
    // first, then by cell address.
    std::sort(grid.ended.begin(), grid.ended.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(grid.ended, expected);
}
