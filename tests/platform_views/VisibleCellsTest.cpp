#include <gtest/gtest.h>

#include "Platform/Views/VisibleCells.h"

using platform::IndexPath;

TEST(VisibleCells, InsertionsInAnyOrderMoveEachRowPastAllOfThem) {
    struct Case {
        std::vector<IndexPath> added;
        IndexPath from;
        IndexPath to;
    } cases[] = {
        {{{0, 1}, {0, 0}}, {0, 0}, {0, 2}},                              // given out of order
        {{{0, 0}, {0, 1}}, {0, 0}, {0, 2}}, {{{0, 3}}, {0, 2}, {0, 2}},  // after the row: stays
        {{{1, 0}}, {0, 0}, {0, 0}},                                      // other section: stays
        {{{0, 2}, {0, 5}}, {0, 4}, {0, 6}},  // the second one lands after the moved row
    };
    for (const auto& c : cases) {
        const std::set<IndexPath> added(c.added.begin(), c.added.end());
        const IndexPath got = platform::shiftedPastInsertions(c.from, added);
        EXPECT_EQ(got.section, c.to.section);
        EXPECT_EQ(got.row, c.to.row) << "from row " << c.from.row;
    }
}
