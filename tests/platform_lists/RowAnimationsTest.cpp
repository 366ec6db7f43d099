/*
 * Tests row insertion and deletion animations in a TableView running on MainQueue virtual time.
 * Model frames take their final values at once, while the presentation values move there as the
 * queue is advanced and due work runs. The fixture table starts with five 44-point rows in the
 * window.
 */
#include <gtest/gtest.h>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"

using namespace platform;

namespace {

class RowAnimationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        rows.count = 5;
        table = View::make<TableView>(window.bounds());
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.rootView()->addSubview(table);
        table->layoutIfNeeded();
    }
    lists_test::Rows rows;
    Window window;
    std::shared_ptr<TableView> table;
};

}  // namespace

TEST_F(RowAnimationsTest, InsertedRowsComeInOnTheClock) {
    using A = TableView::RowAnimation;
    struct Case {
        const char* name;
        A animation;
        double startTopOffset;  // where the new row is shown first, relative to its place
        double startAlpha;
    };
    const Case cases[] = {
        {"top: slides down from above", A::Top, -44, 0},
        {"fade: fades in where it belongs", A::Fade, 0, 0},
        {"none: at once", A::None, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell currently showing row 2. After the insert it belongs to row 3.
        TableViewCell* third = table->cellForRow({0, 2});
        // Cases share the fixture table, so each one inserts another row at index 2 and raises the
        // data source count first.
        ++rows.count;
        table->insertRows({{0, 2}}, c.animation);
        TableViewCell* added = table->cellForRow({0, 2});
        ASSERT_NE(added, nullptr);
        // Model values are final at once; what shows moves there.
        EXPECT_EQ(added->frame(), QRectF(0, 88, 320, 44));
        EXPECT_EQ(third->frame(), QRectF(0, 132, 320, 44));
        EXPECT_EQ(added->presentation().opacity, c.startAlpha);
        // For Top, the new row is first shown at 88 − 44 = 44. For Fade and None, it is first
        // shown at 88.
        EXPECT_EQ(added->presentationFrame().top(), 88 + c.startTopOffset);
        if (c.animation != A::None) {
            EXPECT_EQ(third->presentationFrame().top(), 88);  // slides down from its old place
        }
        MainQueue::instance().advance(0.15);
        // After 0.15 s the animated cases must be partway: opacity above 0.2 and below 1.
        MainQueue::instance().runDue();
        if (c.animation != A::None) {
            EXPECT_GT(added->presentation().opacity, 0.2);
            EXPECT_LT(added->presentation().opacity, 1);
        }
        MainQueue::instance().advance(0.5);
        // A further 0.5 s is past the end of every animation, so all presentation values equal the
        // model values.
        MainQueue::instance().runDue();
        EXPECT_EQ(added->presentation().opacity, 1);
        EXPECT_EQ(added->presentationFrame(), QRectF(0, 88, 320, 44));
        EXPECT_EQ(third->presentationFrame(), QRectF(0, 132, 320, 44));
    }
}

TEST_F(RowAnimationsTest, ADeletedRowFadesOutBeforeItsCellIsReused) {
    TableViewCell* gone = table->cellForRow({0, 1});
    TableViewCell* next = table->cellForRow({0, 2});
    --rows.count;
    table->deleteRows({{0, 1}}, TableView::RowAnimation::Fade);
    // The row after the deleted one takes index 1 at once, keeping its own cell.
    EXPECT_EQ(table->cellForRow({0, 1}), next);
    EXPECT_EQ(gone->superview(), table.get());  // still on its way out
    // The fading cell stays in the table and is not offered for reuse until its animation ends.
    EXPECT_EQ(table->reusableCellCount(QStringLiteral("row")), 0);
    MainQueue::instance().advance(0.5);
    MainQueue::instance().runDue();
    EXPECT_EQ(gone->superview(), nullptr);
    // Once the fade finishes, the cell leaves the table and becomes the single reusable "row"
    // cell.
    EXPECT_EQ(table->reusableCellCount(QStringLiteral("row")), 1);
    EXPECT_EQ(next->presentationFrame(), QRectF(0, 44, 320, 44));
    // Five rows minus one leaves 4 visible cells.
    EXPECT_EQ(table->visibleCells().size(), 4u);
}
