/*
 * These tests cover table geometry edge cases on a 320×568 table fed by the shared Rows fixture.
 * They scroll before the first layout, reload after the row count shrank under a scrolled offset,
 * apply row changes that should measure only the changed rows, announce changes the data source
 * disagrees with, and batch updates. Incremental results are compared with a fresh reference table
 * built from the same rows, so cached heights or offsets that drift show up as mismatches. The
 * fixture adds the table but leaves the first layout to each test.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"

using namespace platform;
using lists_test::Rows;

namespace {

class TableDefectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        table = View::make<TableView>(window.bounds());  // 320 x 568
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.rootView()->addSubview(table);
    }

    Rows rows;
    Window window;
    std::shared_ptr<TableView> table;
};

}  // namespace

TEST_F(TableDefectsTest, ScrollToRowBeforeTheFirstLayoutReachesTheLastRow) {
    // A chat opened on its last row: the screen scrolls before anything was laid out.
    table->scrollToRow({0, 99}, TableView::ScrollPosition::Bottom, false);
    table->layoutIfNeeded();
    // 100 rows of 44 make 4400; aligning row 99 to the bottom gives 4400 - 568 = 3832.
    EXPECT_EQ(table->contentOffset().y(), 100 * 44 - 568);
    ASSERT_NE(table->cellForRow({0, 99}), nullptr);
    EXPECT_EQ(table->cellForRow({0, 99})->frame().bottom(), 100 * 44);
    // Row 0 is far above the visible range, so it has no cell.
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
}

TEST_F(TableDefectsTest, ReloadAfterTheListShrankAlwaysShowsRows) {
    struct Case {
        int before, after;
        double offset;
        double expectedOffset;
    };
    // The offset is clamped to the largest valid one, or 0 when the content is shorter than the
    // view: 5 rows make 220 < 568, so 0; 20 rows make 880, so 312; 150 rows give 6032.
    const Case cases[] = {
        {200, 5, 0, 0},
        {200, 5, 1000, 0},
        {200, 5, 200 * 44 - 568, 0},
        {200, 20, 5000, 20 * 44 - 568},
        {200, 150, 200 * 44 - 568, 150 * 44 - 568},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after << " at " << c.offset);
        rows.count = c.before;
        table->reloadData();
        table->setContentOffset(QPointF(0, c.offset));
        rows.count = c.after;
        table->reloadData();
        EXPECT_EQ(table->contentOffset().y(), c.expectedOffset);
        // 568 / 44 is about 12.9, so at most 13 rows are visible.
        EXPECT_EQ(table->visibleCells().size(), size_t(std::min(c.after, 13)));
        // The last row having a cell shows the reload landed where rows exist.
        EXPECT_NE(table->cellForRow({0, c.after - 1}), nullptr);
    }
}

TEST_F(TableDefectsTest, RowChangesAskOnlyTheChangedRowsForTheirHeights) {
    // Heights that differ per row, as measured message texts do.
    std::vector<double> heights;
    for (int i = 0; i < 10000; ++i) {
        // Heights cycle through 30 to 79, so neighbouring rows differ.
        heights.push_back(30 + (i * 7) % 50);
    }
    rows.count = int(heights.size());
    rows.heightOf = [&](int row) { return heights[size_t(row)]; };
    table->layoutIfNeeded();
    // The first layout measures every row exactly once.
    ASSERT_EQ(rows.heightsAsked, 10000);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"append one",
         [&] {
             heights.push_back(61);
             ++rows.count;
             table->insertRows({{0, rows.count - 1}});
         }},
        {"insert two near the top",
         [&] {
             heights.insert(heights.begin() + 3, {45, 33});
             rows.count += 2;
             // Both new rows are given in any order by their indexes after insertion.
             table->insertRows({{0, 4}, {0, 3}});
         }},
        {"delete two",
         [&] {
             // The higher index is erased first so the lower one still names the same element; the
             // table gets both in the old numbering.
             heights.erase(heights.begin() + 5001);
             heights.erase(heights.begin() + 10);
             rows.count -= 2;
             table->deleteRows({{0, 5001}, {0, 10}});
         }},
        {"reload one that grew",
         [&] {
             heights[7] = 120;
             table->reloadRows({{0, 7}});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = rows.heightsAsked;
        step.change();
        // Each change may measure at most two rows, not the whole 10,000.
        EXPECT_LE(rows.heightsAsked - before, 2);

        // The geometry is what a full build from the same rows gives.
        Rows fresh;
        fresh.count = rows.count;
        // The copied function still reads the shared heights vector, so the reference sees the
        // same rows.
        fresh.heightOf = rows.heightOf;
        auto reference = View::make<TableView>(window.bounds());
        reference->setDataSource(&fresh);
        reference->setDelegate(&fresh);
        reference->layoutIfNeeded();
        EXPECT_EQ(table->contentSize(), reference->contentSize());
        // Sampled rows sit around each change and at both ends.
        for (int row : {0, 3, 4, 7, 8, 4999, 5000, rows.count - 1}) {
            EXPECT_EQ(table->rectForRow({0, row}), reference->rectForRow({0, row})) << row;
        }
    }
}

TEST_F(TableDefectsTest, ChangesThatDisagreeWithTheDataSourceFallBackToAFullBuild) {
    table->layoutIfNeeded();
    // Three rows arrive but one is announced; the table still ends with 103 rows and their full
    // height.
    rows.count = 103;  // three new rows, one announced
    table->insertRows({{0, 100}});
    EXPECT_EQ(table->numberOfRows(0), 103);
    EXPECT_EQ(table->contentSize().height(), 103 * 44);
}

TEST_F(TableDefectsTest, ABatchOfChangesIsAppliedAsOne) {
    std::vector<double> heights;
    for (int i = 0; i < 1000; ++i) {
        heights.push_back(40 + i % 9);
    }
    rows.count = int(heights.size());
    rows.heightOf = [&](int row) { return heights[size_t(row)]; };
    table->layoutIfNeeded();
    // Kept to check later that the batch reuses the same cell object for this row.
    TableViewCell* third = table->cellForRow({0, 3});

    // A page appended first, then each row announced, as list screens do.
    const int asked = rows.heightsAsked;
    for (int i = 0; i < 20; ++i) {
        heights.push_back(50);
    }
    rows.count += 20;
    table->beginUpdates();
    for (int i = 1000; i < 1020; ++i) {
        table->insertRows({{0, i}}, TableView::RowAnimation::Top);
    }
    EXPECT_EQ(table->numberOfRows(0), 1000);  // nothing happens before the end
    table->endUpdates();
    // Exactly one height per inserted row is measured.
    EXPECT_EQ(rows.heightsAsked - asked, 20);
    EXPECT_EQ(table->numberOfRows(0), 1020);

    // Old places for the deletion and the reload, new ones for the insertion.
    heights.erase(heights.begin() + 2);
    heights.insert(heights.begin(), 90);
    heights[6] = 120;  // old row 6: deleted row 2 before it, a row inserted at 0
    table->beginUpdates();
    table->deleteRows({{0, 2}});
    table->insertRows({{0, 0}});
    table->reloadRows({{0, 6}});
    table->endUpdates();
    // Old row 3 moves up for the deletion at 2 and back down for the insertion at 0, so it keeps
    // its cell.
    EXPECT_EQ(table->cellForRow({0, 3}), third);  // row 3 stays row 3
    EXPECT_EQ(table->rectForRow({0, 6}).height(), 120);
    // Each row's top is the sum of the heights above it.
    double top = 0;
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(table->rectForRow({0, row}).top(), top) << row;
        top += heights[size_t(row)];
    }
    EXPECT_EQ(table->contentSize().height(), std::accumulate(heights.begin(), heights.end(), 0.0));
}
