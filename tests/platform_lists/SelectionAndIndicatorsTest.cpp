/*
 * Three behaviours are driven here through simulated touches on virtual time. A grid lets multiple
 * selections toggle on taps and keeps one item when multiple selection is turned off. A table
 * shows its scroll indicators only for user drags or explicit flashes and fades them afterwards.
 * How long a drag takes decides between a plain drag and a flick. Members is both data source and
 * delegate, so every select and deselect lands in one ordered event list that each step checks.
 */
#include <gtest/gtest.h>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"

using namespace platform;

namespace {

// A cell class of a screen's own.
class MemberCell : public CollectionViewCell {
  public:
    using CollectionViewCell::CollectionViewCell;
    // Counts how often cellForItem has handed out this cell, reuse included.
    int shown = 0;
};

// Twelve members, three to a line, 100 x 100 each.
struct Members : CollectionViewDataSource, CollectionViewDelegate {
    // Appended by the delegate callbacks in call order; the test only reads the newest entry.
    std::vector<std::pair<bool, IndexPath>> events;  // (selected, item)
    int numberOfItems(CollectionView&, int) override { return 12; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                    const IndexPath&) override {
        auto cell = view.dequeueReusableCell<MemberCell>(QStringLiteral("member"));
        ++cell->shown;
        return cell;
    }
    void didSelectItem(CollectionView&, const IndexPath& ip) override {
        events.push_back({true, ip});
    }
    void didDeselectItem(CollectionView&, const IndexPath& ip) override {
        events.push_back({false, ip});
    }
};

}  // namespace

TEST(CollectionSelectionTest, TapsToggleItemsWithMultipleSelection) {
    MainQueue::instance().useVirtualTime();
    Window window;
    TouchDriver driver{window};
    Members members;
    FlowLayout layout;
    layout.itemSize = QSizeF(100, 100);
    layout.minimumInteritemSpacing = 10;
    auto grid = View::make<CollectionView>(QRectF(0, 0, 320, 568), layout);
    grid->setDataSource(&members);
    grid->setDelegate(&members);
    window.rootView()->addSubview(grid);
    grid->layoutIfNeeded();
    // Converts the item's frame from grid to window coordinates (nullptr target) and taps its
    // centre, so the tap hits the item wherever the grid sits.
    auto tapItem = [&](int i) {
        driver.tap(grid->convertRectTo(grid->frameForItem({0, i}), nullptr).center());
    };

    grid->setAllowsMultipleSelection(true);
    struct Step {
        int item;
        std::vector<int> selected;
        bool selectedEvent;
    };
    // Each step gives the tapped item, the selection afterwards in index order, and whether the
    // last event was a select. Tapping 0 a second time yields {4} with a deselect event, so taps
    // toggle instead of replacing.
    const Step steps[] = {
        {0, {0}, true}, {4, {0, 4}, true}, {0, {4}, false}, {7, {4, 7}, true}, {4, {7}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "tap " << s.item);
        tapItem(s.item);
        std::vector<IndexPath> expected;
        for (int i : s.selected) {
            expected.push_back({0, i});
        }
        EXPECT_EQ(grid->indexPathsForSelectedItems(), expected);
        // This dereferences a cell for all twelve items, so it relies on every item having a
        // laid-out cell in the 568-high grid.
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(grid->cellForItem({0, i})->isSelected(), grid->isItemSelected({0, i})) << i;
        }
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(members.events.empty());
        EXPECT_EQ(members.events.back(), std::make_pair(s.selectedEvent, IndexPath{0, s.item}));
    }
    // Switched back to single selection: one stays, and a tap replaces it.
    grid->selectItem({0, 2});
    // The loop left {7}; selectItem adds 2, so two are selected when single selection returns and
    // only one may remain.
    grid->setAllowsMultipleSelection(false);
    EXPECT_EQ(grid->indexPathsForSelectedItems().size(), 1u);
    tapItem(9);
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 9}}));
    // In single selection, tapping the selected item again leaves it selected rather than toggling
    // it off.
    tapItem(9);
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 9}}));

    // The typed dequeue handed out the screen's own cells.
    EXPECT_NE(dynamic_cast<MemberCell*>(grid->cellForItem({0, 0})), nullptr);
}

TEST(ScrollIndicatorTest, IndicatorsShowWhileScrollingAndFadeAfterwards) {
    MainQueue::instance().useVirtualTime();
    Window window;
    TouchDriver driver{window};
    lists_test::Rows rows;
    auto table = View::make<TableView>(window.bounds());  // 4,400 of content in 568
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window.rootView()->addSubview(table);
    table->layoutIfNeeded();
    // A missing indicator and a fully transparent one both count as hidden.
    auto shown = [&] {
        View* bar = table->verticalScrollIndicator();
        return bar != nullptr && bar->alpha() > 0;
    };
    EXPECT_FALSE(shown());
    table->setContentOffset(QPointF(0, 500));  // set by code: no indicator
    EXPECT_FALSE(shown());

    // The finger rises 20 then 80 points in 50 ms steps, which scrolls the content down by user
    // drag.
    driver.down(QPointF(160, 400));
    TouchDriver::wait(0.05);
    driver.move(QPointF(160, 380));
    TouchDriver::wait(0.05);
    driver.move(QPointF(160, 300));
    ASSERT_TRUE(shown());
    View* bar = table->verticalScrollIndicator();
    // Its length is the visible share of the content, at the right edge.
    EXPECT_NEAR(bar->frame().height(), (568 - 5) * 568.0 / 4400, 0.5);
    EXPECT_NEAR(bar->frame().right(), 320 - 2.5, 0.01);
    // The frame is in content coordinates, so its top at or below the offset keeps it in the
    // visible part.
    EXPECT_GE(bar->frame().top(), table->contentOffset().y());
    TouchDriver::wait(2);  // held still, still dragging
    EXPECT_TRUE(shown());
    driver.up(QPointF(160, 300));
    // After the finger lifts, 1.5 s is enough for the fade to finish.
    TouchDriver::wait(1.5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(table->horizontalScrollIndicator() == nullptr ||
                  table->horizontalScrollIndicator()->alpha() == 0,
              true);

    // A flash shows the indicator at once, keeps it through half a second and has faded by two
    // seconds.
    table->flashScrollIndicators();
    EXPECT_TRUE(shown());
    TouchDriver::wait(0.5);
    EXPECT_TRUE(shown());
    TouchDriver::wait(1.5);
    EXPECT_FALSE(shown());

    table->setShowsVerticalScrollIndicator(false);
    table->flashScrollIndicators();
    EXPECT_FALSE(shown());
}

TEST(ScreenDriverDragTest, AShortDurationFlicksAndALongOneDrags) {
    MainQueue::instance().useVirtualTime();
    ScreenDriver driver(QSizeF(320, 568));
    auto screen = std::make_shared<lists_test::ListScreen>();
    driver.setRoot(screen);
    driver.keyWindow().makeKeyAndVisible();
    driver.advance(0.5);
    TableView& table = *screen->table;

    // Over 3 s in 30 steps the content follows the finger's 300 points, and the slow release
    // leaves little momentum, so after 3 more seconds it stays under 400.
    driver.drag(QPointF(160, 500), QPointF(160, 200), 3.0, 30);
    EXPECT_NEAR(table.contentOffset().y(), 300, 1);
    driver.advance(3);
    const double afterSlow = table.contentOffset().y();
    EXPECT_LT(afterSlow, 400);

    // The same 300 points in 0.1 s is a flick: the offset must grow by the dragged 300 plus more
    // than 500 of momentum.
    driver.drag(QPointF(160, 500), QPointF(160, 200), 0.1, 5);
    driver.advance(3);
    EXPECT_GT(table.contentOffset().y(), afterSlow + 300 + 500);
}
