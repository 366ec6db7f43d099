/*
 * Tests a table view fed by a ten-thousand-row data source that is also its delegate, with the
 * main queue on virtual time so motion advances only when a test waits. Before each test the
 * fixture connects the source, adds the table to the window and lays it out, so each test starts
 * at offset zero with cells for the rows on screen. Rows counts cells asked for and cells it had
 * to build, which lets the tests tell reuse from creation. It also records selections and ended
 * decelerations for the touch test.
 */
#include <gtest/gtest.h>

#include <set>

#include "Platform/Views/Label.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Rows "第N行", counting the cells it had to make because none could be reused.
struct Rows : TableViewDataSource, TableViewDelegate {
    // Read back on every numberOfRows call, so tests change it before deleteRows, insertRows or
    // reloadData to keep the source in step with the update.
    int count = 10000;
    // Grows only when dequeueReusableCell returned nothing, so it stays flat while scrolling
    // reuses cells.
    int made = 0;
    int asked = 0;
    std::vector<IndexPath> selected;
    int decelerationsEnded = 0;

    int numberOfRows(TableView&, int) override { return count; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& ip) override {
        ++asked;
        // The identifier must match the one given to new cells below; otherwise no cell would come
        // back from the queue and made would grow on every scroll.
        auto cell = table.dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            ++made;
            cell = View::make<TableViewCell>(TableViewCell::Style::Default, QStringLiteral("row"));
        }
        // Set on reused and new cells alike, so a reused cell never keeps the text of the row it
        // showed before.
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(ip.row));
        return cell;
    }
    void didSelectRow(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++decelerationsEnded; }
};

class TableViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        // Sized to the window, so the table shows 568 points of content.
        table = View::make<TableView>(window.bounds());
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.rootView()->addSubview(table);
        // This first layout builds the screenful of cells that the first assertions count.
        table->layoutIfNeeded();
    }

    QString textOf(const IndexPath& ip) const {
        TableViewCell* cell = table->cellForRow(ip);
        // Rows with no cell, such as those off screen, give an empty string.
        return cell != nullptr ? cell->textLabel()->text() : QString();
    }

    // Declared first, so it is destroyed last, after the table that was handed its address as data
    // source and delegate.
    Rows rows;
    Window window;  // 320 x 568
    std::shared_ptr<TableView> table;
};

}  // namespace

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledAwayCellsAreReused) {
    // 568 / 44: rows 0 to 12 are on screen.
    EXPECT_EQ(table->visibleCells().size(), 13u);
    EXPECT_EQ(rows.made, 13);
    // 10000 rows of 44 points each give 440000.
    EXPECT_EQ(table->contentSize().height(), 440000);
    EXPECT_EQ(textOf({0, 12}), QStringLiteral("第12行"));
    EXPECT_EQ(table->cellForRow({0, 13}), nullptr);
    ASSERT_TRUE(
        window.savePng(testing_support::outputPath(QStringLiteral("platform-views-table.png"))));

    // Ten rows down: the ten cells that left are handed out again.
    table->setContentOffset(QPointF(0, 440));
    // 440 / 44 = 10, so row 10 is at the top; made staying at 13 shows the ten cells that scrolled
    // off served rows 13 to 22.
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 10}));
    EXPECT_EQ(table->visibleCells().size(), 13u);
    EXPECT_EQ(rows.made, 13);
    EXPECT_EQ(textOf({0, 22}), QStringLiteral("第22行"));
    EXPECT_EQ(table->cellForRow({0, 22})->frame(), QRectF(0, 22 * 44, 320, 44));

    // Half a row further: one more row peeks in at the bottom.
    table->setContentOffset(QPointF(0, 462));
    // The view now spans 462 to 1030, or 10.5 to 23.4 rows, so rows 10 to 23 are partly visible:
    // fourteen.
    EXPECT_EQ(table->visibleCells().size(), 14u);
    EXPECT_EQ(rows.made, 14);

    // To the end: the last rows exist and nothing near the top does.
    table->scrollToRow({0, 9999}, TableView::ScrollPosition::Bottom, false);
    // Bottom alignment puts the last row's bottom, 440000, at the view's bottom edge, so the
    // offset is the content height minus the 568-point view.
    EXPECT_EQ(table->contentOffset().y(), 440000 - 568);
    EXPECT_EQ(textOf({0, 9999}), QStringLiteral("第9999行"));
    EXPECT_EQ(table->cellForRow({0, 9999})->frame().bottom(), 440000);
    EXPECT_EQ(table->cellForRow({0, 10}), nullptr);
    // A non-animated jump must not build cells beyond the fourteen made so far.
    EXPECT_LE(rows.made, 14);
    for (TableViewCell* cell : table->visibleCells()) {
        EXPECT_EQ(cell->superview(), table.get());
    }
}

TEST_F(TableViewTest, InsertDeleteAndReloadKeepCellsWithTheirRows) {
    TableViewCell* second = table->cellForRow({0, 1});
    rows.count -= 1;
    // Deleting row 0 moves every row up by one, so the old row 1 cell becomes row 0 and sits at
    // the top.
    table->deleteRows({{0, 0}});
    EXPECT_EQ(table->cellForRow({0, 0}), second);
    EXPECT_EQ(second->frame().top(), 0);
    EXPECT_EQ(table->contentSize().height(), 9999 * 44);

    rows.count += 2;
    table->insertRows({{0, 0}, {0, 1}});
    EXPECT_EQ(table->cellForRow({0, 2}), second);
    // Two rows inserted above it push it to row 2, at 2 * 44 = 88.
    EXPECT_EQ(second->frame().top(), 88);
    EXPECT_EQ(textOf({0, 0}), QStringLiteral("第0行"));
    EXPECT_EQ(table->visibleCells().size(), 13u);

    rows.count = 3;
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 3u);
    // Three rows of 44 points give 132.
    EXPECT_EQ(table->contentSize().height(), 132);
}

TEST_F(TableViewTest, TapSelectsARowAndAFlickDeceleratesOnTheClock) {
    TouchDriver driver(window);
    // y = 152 falls within row 3, which spans 132 to 176.
    driver.tap(QPointF(160, 44 * 3 + 20));
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{0, 3}));
    EXPECT_TRUE(table->cellForRow({0, 3})->isSelected());

    // A quick upward flick of 150 points keeps the list moving after the lift.
    driver.drag(QPointF(160, 400), QPointF(160, 250), 0.1, 5);
    const double atLift = table->contentOffset().y();
    // A 150-point drag starting from offset zero leaves the offset near 150 at lift.
    EXPECT_NEAR(atLift, 150, 1);
    EXPECT_TRUE(table->isDecelerating());
    TouchDriver::wait(0.5);
    EXPECT_GT(table->contentOffset().y(), atLift + 200);
    TouchDriver::wait(5);
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_EQ(rows.decelerationsEnded, 1);
    EXPECT_EQ(rows.selected.size(), 1u);  // dragging selected nothing

    // Pulled past the top, it springs back.
    table->setContentOffset(QPointF(0, 0));
    driver.drag(QPointF(160, 100), QPointF(160, 300), 0.5, 10);
    // Dragging down 200 points from offset zero pulls the offset negative, past the top.
    EXPECT_LT(table->contentOffset().y(), -50);
    TouchDriver::wait(1);
    EXPECT_EQ(table->contentOffset().y(), 0);
}

TEST_F(TableViewTest, SectionHeadersExistOnlyWhileVisible) {
    struct Sections : Rows {
        int numberOfSections(TableView&) override { return 50; }
        int numberOfRows(TableView&, int) override { return 5; }
        QString titleForHeader(TableView&, int section) override {
            return QStringLiteral("第%1组").arg(section);
        }
    } sections;
    table->setDataSource(&sections);
    table->setDelegate(&sections);
    table->reloadData();
    // Each section: 22 header + 5 * 44 rows = 242 points; 568 shows three sections.
    EXPECT_EQ(table->contentSize().height(), 50 * 242);
    EXPECT_NE(table->headerViewForSection(2), nullptr);
    // Section 3 starts at 3 * 242 = 726, below the 568-point view, so it has no header view;
    // section 2 starts at 484 and does.
    EXPECT_EQ(table->headerViewForSection(3), nullptr);
    EXPECT_EQ(table->rectForRow({1, 0}), QRectF(0, 242 + 22, 320, 44));
    // The point lies 45 points into section 1's rows, one point into its second 44-point row.
    EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(10, 242 + 22 + 45)), (IndexPath{1, 1}));
    EXPECT_FALSE(table->indexPathForRowAtPoint(QPointF(10, 242 + 5)).has_value());  // a header

    // Half way through section 1 its header is pinned to the top; at the end
    // of the section it is pushed up by the next one.
    table->setContentOffset(QPointF(0, 242 + 100));
    EXPECT_EQ(table->headerViewForSection(1)->frame().top(), 242 + 100);
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    table->setContentOffset(QPointF(0, 2 * 242 - 10));
    // At offset 474 a pinned header would reach 496, but section 2 begins at 484, so the header's
    // top is pushed up to 484 - 22 = 462.
    EXPECT_EQ(table->headerViewForSection(1)->frame().top(), 2 * 242 - 22);

    table->scrollToRow({49, 4}, TableView::ScrollPosition::Bottom, false);
    // After jumping to the last row, headers of sections far above have no views.
    EXPECT_EQ(table->headerViewForSection(2), nullptr);
    EXPECT_NE(table->headerViewForSection(49), nullptr);
}
