/*
 * Tests pull-to-refresh and load-more controls on a table and on a collection grid. The fixture
 * table has 40 rows, and each control's action just counts its runs. pull drags slowly in ten
 * steps, rests, lifts, then waits a second on virtual time. The tests switch control states
 * through real drags and through the screen's endRefreshing, endLoading, beginRefreshing and
 * setEnabled calls, and check state, run counts, offsets, insets, spinners and visibility.
 */
#include <gtest/gtest.h>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/ActivityIndicator.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "TestSupport.h"

using namespace platform;
using lists_test::restingDrag;
using lists_test::Rows;

namespace {

// A 40-row table (1,760 points) with both controls; the actions count
// their runs.
class RefreshAndLoadMoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        rows.count = 40;
        table = View::make<TableView>(window.bounds());  // 320 x 568
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.rootView()->addSubview(table);
        // The actions capture the fixture and only count, so the tests can see exactly how many
        // times each one ran.
        refresh = View::make<RefreshControl>([this] { ++refreshes; });
        loadMore = View::make<LoadMoreControl>([this] { ++loads; });
        table->setRefreshControl(refresh);
        table->setLoadMoreControl(loadMore);
        table->layoutIfNeeded();
    }

    // A slow vertical drag by dy, resting before the lift.
    void pull(double from, double dy) {
        std::vector<QPointF> path;
        for (int i = 0; i <= 10; ++i) {
            // Eleven points in equal steps. For example, pull(100, 200) passes through 100, 120
            // and so on up to 300.
            path.push_back(QPointF(160, from + dy * i / 10));
        }
        restingDrag(driver, path);
        TouchDriver::wait(1);
    }

    Rows rows;
    Window window;
    TouchDriver driver{window};
    std::shared_ptr<TableView> table;
    std::shared_ptr<RefreshControl> refresh;
    std::shared_ptr<LoadMoreControl> loadMore;
    int refreshes = 0, loads = 0;
};

}  // namespace

TEST_F(RefreshAndLoadMoreTest, PullingFarEnoughRefreshesUntilTheScreenEndsIt) {
    using S = RefreshControl::State;
    struct Case {
        const char* name;
        double pullBy;  // finger movement down; the content moves half of it past the top
        S state;
        int refreshes;
        double restsAt;
    };
    // With the content moving half the finger's distance, 80 moves it 40 points past the top and
    // 200 moves it 100. Only the longer pull starts a refresh.
    const Case cases[] = {
        {"a short pull springs back", 80, S::Idle, 0, 0},
        {"a long pull refreshes and keeps the spinner in sight", 200, S::Refreshing, 1, -60},
        {"pulling while refreshing starts nothing more", 200, S::Refreshing, 1, -60},
    };
    // Cases run in order on the same fixture. The third case starts while the second case's
    // refresh is still in progress.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pull(100, c.pullBy);
        EXPECT_EQ(refresh->state(), c.state);
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(table->contentOffset().y(), c.restsAt);
        EXPECT_EQ(refresh->spinner()->isAnimating(), c.state == S::Refreshing);
    }
    // ASSERT stops the test if the image of the refreshing state cannot be saved.
    ASSERT_TRUE(window.savePng(testing_support::outputPath("lists-mid-refresh.png")));

    refresh->endRefreshing();
    TouchDriver::wait(1);
    EXPECT_EQ(refresh->state(), S::Idle);
    // While refreshing, the table is held at −60. Ending the refresh puts the top inset back to 0
    // and the content back to the top.
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_FALSE(refresh->spinner()->isAnimating());
    refresh->endRefreshing();  // twice is harmless
    EXPECT_EQ(table->contentInset().top, 0);

    // Started by the screen: shown, the action is not run.
    refresh->beginRefreshing();
    TouchDriver::wait(1);
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(table->contentOffset().y(), -60);
    EXPECT_EQ(refreshes, 1);
}

// Checks that the control is hidden at rest, visible as soon as the content is pulled, kept
// visible while refreshing, and hidden again after the refresh ends.
TEST_F(RefreshAndLoadMoreTest, TheRefreshControlShowsOnlyWhilePulledOrRefreshing) {
    EXPECT_TRUE(refresh->isHidden());
    // The finger pulls the content down and holds it there.
    driver.down(QPointF(160, 100));
    for (int i = 1; i <= 10; ++i) {
        TouchDriver::wait(0.05);
        // Ten steps of 20 points, 200 in all, with the finger still down when visibility is
        // checked.
        driver.move(QPointF(160, 100 + 20.0 * i));
    }
    EXPECT_FALSE(refresh->isHidden());
    TouchDriver::wait(0.3);
    driver.up(QPointF(160, 300));
    TouchDriver::wait(1);
    // ASSERT because the remaining checks assume a refresh is in progress.
    ASSERT_TRUE(refresh->isRefreshing());
    EXPECT_FALSE(refresh->isHidden());

    refresh->endRefreshing();
    TouchDriver::wait(1);
    EXPECT_TRUE(refresh->isHidden());
}

TEST_F(RefreshAndLoadMoreTest, ReachingTheEndLoadsOnceUntilTheScreenEndsIt) {
    // Programmatic scrolling to the end loads nothing; the member's drag does.
    table->setContentOffset(QPointF(0, 1760 - 568));
    EXPECT_EQ(loads, 0);
    // The control sits just below the last row, at the content's end, 60 points high.
    EXPECT_EQ(loadMore->frame(), QRectF(0, 1760, 320, 60));
    EXPECT_FALSE(loadMore->isHidden());

    // A drag up by 100 from y 400 pushes the content past its end, which starts one load.
    pull(400, -100);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(loadMore->isLoading());
    EXPECT_TRUE(loadMore->spinner()->isAnimating());
    // The 60-point bottom inset keeps the loading control on screen after the drag.
    EXPECT_EQ(table->contentInset().bottom, 60);
    pull(400, -100);
    EXPECT_EQ(loads, 1);  // still loading

    // The next page arrives: rows appended, the control moves below them.
    rows.count += 20;
    std::vector<IndexPath> added;
    for (int i = 40; i < 60; ++i) {
        added.push_back({0, i});
    }
    // The data source count is raised before insertRows so the table and its data source agree on
    // 60 rows.
    table->insertRows(added);
    loadMore->endLoading();
    EXPECT_EQ(table->contentInset().bottom, 0);
    // 60 rows × 44 = 2,640, so the control moves down to the new end of the content.
    EXPECT_EQ(loadMore->frame().top(), 60 * 44);
    EXPECT_FALSE(loadMore->spinner()->isAnimating());

    // No more pages: nothing shows and nothing loads.
    loadMore->setEnabled(false);
    // Scrolls to the new end, 2,640 − 568, so the drag below reaches the disabled control.
    table->setContentOffset(QPointF(0, 60 * 44 - 568));
    pull(400, -100);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(loadMore->isHidden());

    // An empty list does not load either.
    loadMore->setEnabled(true);
    rows.count = 0;
    // With no rows, the drag below has no end of content to pass, and the count stays 1.
    table->reloadData();
    pull(400, -100);
    EXPECT_EQ(loads, 1);
}

namespace {

struct Photos : CollectionViewDataSource {
    int count = 30;
    int numberOfItems(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                    const IndexPath&) override {
        // Cells come from the view's typed dequeue under the name "photo".
        return view.dequeueReusableCell<CollectionViewCell>(QStringLiteral("photo"));
    }
};

}  // namespace

TEST(CollectionRefreshTest, AGridRefreshesAndLoadsMoreLikeATable) {
    MainQueue::instance().useVirtualTime();
    Window window;  // 320 x 568
    TouchDriver driver{window};
    Photos photos;
    FlowLayout layout;
    layout.itemSize = QSizeF(100, 100);
    layout.minimumLineSpacing = 10;
    // Three 100-point items fit across 320. Thirty items make 10 lines: 10 × 100 + 9 × 10 = 1,090.
    auto grid = View::make<CollectionView>(window.bounds(), layout);  // 10 lines: 1,090 points
    grid->setDataSource(&photos);
    window.rootView()->addSubview(grid);
    int refreshes = 0, loads = 0;
    auto refresh = View::make<RefreshControl>([&] { ++refreshes; });
    auto loadMore = View::make<LoadMoreControl>([&] { ++loads; });
    grid->setRefreshControl(refresh);
    grid->setLoadMoreControl(loadMore);
    grid->layoutIfNeeded();

    // The finger moves 200 points down, enough to start a refresh, as in the table test.
    restingDrag(driver, {{160, 100}, {160, 120}, {160, 200}, {160, 300}});
    TouchDriver::wait(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(grid->contentOffset().y(), -RefreshControl::kHeight);
    refresh->endRefreshing();
    TouchDriver::wait(1);
    EXPECT_EQ(grid->contentOffset().y(), 0);

    // 1,090 − 568 = 522 puts the last line at the bottom of the window.
    grid->setContentOffset(QPointF(0, 1090 - 568));
    restingDrag(driver, {{160, 400}, {160, 380}, {160, 300}});
    EXPECT_EQ(loads, 1);
    // As on the table, the control sits at the content's end, 1,090.
    EXPECT_EQ(loadMore->frame().top(), 1090);
}
