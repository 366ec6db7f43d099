/*
 * Swipe-to-delete is tested on a 20-row table. A sideways drag on a row opens or closes its delete
 * button depending on direction, distance and whether the data source lets that row be edited, and
 * a tap on the button commits the deletion through the data source. Conversations refuses edits to
 * row 0 and, on commit, lowers its count before asking the table to delete the row. The fixture
 * builds the table on virtual time and turns a swipe into a seven-point resting drag.
 */
#include <gtest/gtest.h>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/Button.h"
#include "TestSupport.h"

using namespace platform;
using lists_test::restingDrag;

namespace {

// Conversations that can be deleted, but for the assistant in row 0.
struct Conversations : lists_test::Rows {
    std::vector<IndexPath> deleted;
    bool canEditRow(TableView&, const IndexPath& ip) override { return ip.row != 0; }
    void commitDeleteRow(TableView& table, const IndexPath& ip) override {
        deleted.push_back(ip);
        // The count drops before deleteRows, so the data source already reports one row fewer when
        // the table applies the deletion.
        --count;
        table.deleteRows({ip}, TableView::RowAnimation::Fade);
    }
};

class SwipeToDeleteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        rows.count = 20;
        table = View::make<TableView>(window.bounds());
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.rootView()->addSubview(table);
        table->layoutIfNeeded();
    }
    // A sideways drag on row `row` by dx.
    void swipe(int row, double dx) {
        // Rows are 44 tall; y is the row's centre, e.g. row 3 gives 154.
        const double y = row * 44 + 22;
        std::vector<QPointF> path;
        for (int i = 0; i <= 6; ++i) {
            // Left swipes start at x 280 and right ones at 100, so either stays inside the 320
            // width; dx is cut into six equal steps, e.g. -120 gives 280, 260, ... 160.
            path.push_back(QPointF(dx < 0 ? 280 : 100, y) + QPointF(dx * i / 6, 0));
        }
        restingDrag(driver, path);
        // Lets the open or spring-back animation finish before positions are read.
        TouchDriver::wait(0.5);
    }
    double cellX(int row) { return table->cellForRow({0, row})->frame().x(); }

    Conversations rows;
    Window window;
    TouchDriver driver{window};
    std::shared_ptr<TableView> table;
};

}  // namespace

TEST_F(SwipeToDeleteTest, ASwipeRevealsTheDeleteButtonAndATapOnItDeletes) {
    struct Case {
        const char* name;
        int row;
        double dx;
        bool open;
    };
    // Cases share one table and run in order: "a swipe back closes it" needs row 3 left open by
    // the case before.
    const Case cases[] = {
        {"a short swipe springs back", 3, -25, false},
        {"a long swipe stays open", 3, -120, true},
        {"a swipe back closes it", 3, 120, false},
        {"the assistant's row does not open", 0, -120, false},
        {"a swipe to the right opens nothing", 5, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipe(c.row, c.dx);
        EXPECT_EQ(table->indexPathForSwipedRow().has_value(), c.open);
        EXPECT_EQ(cellX(c.row), c.open ? -TableView::kDeleteButtonWidth : 0);
        // A sideways swipe must not scroll the table.
        EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    }
    EXPECT_TRUE(rows.selected.empty());

    swipe(4, -120);
    ASSERT_NE(table->deleteButton(), nullptr);
    EXPECT_FALSE(table->deleteButton()->isHidden());
    // The 74-wide button sits at the right edge of row 4, at y 176.
    EXPECT_EQ(table->deleteButton()->frame(), QRectF(320 - 74, 4 * 44, 74, 44));
    ASSERT_TRUE(window.savePng(testing_support::outputPath("lists-delete-button-revealed.png")));
    // Taps the button's centre, 37 points in from the right edge.
    driver.tap(QPointF(320 - 37, 4 * 44 + 22));
    ASSERT_EQ(rows.deleted.size(), 1u);
    EXPECT_EQ(rows.deleted[0], (IndexPath{0, 4}));
    // The swipe state clears at the tap; the row itself fades out over the following second.
    EXPECT_FALSE(table->indexPathForSwipedRow());
    TouchDriver::wait(1);
    EXPECT_EQ(table->numberOfRows(0), 19);
    EXPECT_EQ(table->cellForRow({0, 4})->frame(), QRectF(0, 4 * 44, 320, 44));
    EXPECT_TRUE(table->deleteButton()->isHidden());
}

TEST_F(SwipeToDeleteTest, ATouchElsewhereOrAScrollCancelsAndSelectsNothing) {
    swipe(2, -120);
    ASSERT_TRUE(table->indexPathForSwipedRow());
    // A tap on row 8 only closes the open row: nothing is selected or deleted.
    driver.tap(QPointF(160, 8 * 44 + 22));
    TouchDriver::wait(0.5);
    EXPECT_FALSE(table->indexPathForSwipedRow());
    EXPECT_EQ(cellX(2), 0);
    EXPECT_TRUE(rows.selected.empty());
    EXPECT_TRUE(rows.deleted.empty());

    swipe(2, -120);
    ASSERT_TRUE(table->indexPathForSwipedRow());
    // A vertical drag scrolls the table and closes the open row without deleting it.
    restingDrag(driver, {{160, 400}, {160, 380}, {160, 300}});
    TouchDriver::wait(1);
    EXPECT_FALSE(table->indexPathForSwipedRow());
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_TRUE(rows.deleted.empty());
}
