/*
 * Checks ZCWScrollNumView: a row of digit cells that rolls a number by stacking digits as lines in
 * each cell's label. Each label then slides up until its last line shows. Cells are indexed from
 * the units at the right. digitFromNum picks the digit for a cell, and the roll type decides which
 * lines a changing cell gets. setNumber with a duration animates the slide on virtual time. A zero
 * duration gives the lines without waiting. Some tests set the device screen size, since the cell
 * height depends on it, so the fixture restores the default size afterwards.
 */
#include <gtest/gtest.h>

#include <QSize>

#include <memory>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ScrollNum/ZCWScrollNumView.h"

namespace {

using platform::DeviceInfo;
using platform::MainQueue;
using platform::View;

class ScrollNumViewTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    void TearDown() override {
        // Restoring 320 by 568 keeps a screen size set by one test from changing cell heights in
        // the next.
        DeviceInfo::setScreenSize(QSize(320, 568));
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
    std::shared_ptr<ZCWScrollNumView> makeNumber(unsigned cells) {
        auto number = View::make<ZCWScrollNumView>(QRectF(0, 0, 122, 40));
        number->setNumberSize(cells);
        number->setDigitColor(Qt::red);
        // didConfigFinish builds the cells from the size and colour set just before, so it must
        // come after them.
        number->didConfigFinish();
        return number;
    }
    // A cell's label holds one digit per line, so its text is the sequence the cell rolls through.
    static QString lines(const ZCWScrollDigitView& cell) { return cell.label().text(); }
};

TEST_F(ScrollNumViewTest, DigitsAreCountedFromTheUnits) {
    EXPECT_EQ(ZCWScrollNumView::digitFromNum(1234, 0), 4u);
    EXPECT_EQ(ZCWScrollNumView::digitFromNum(1234, 2), 2u);
    // Positions past the number's length give 0, so 1234 at index 7 is 0.
    EXPECT_EQ(ZCWScrollNumView::digitFromNum(1234, 7), 0u);
}

TEST_F(ScrollNumViewTest, CellsAreBuiltOnEveryScreenSize) {
    struct Case {
        QSize screen;
        double cellHeight;
    };
    const Case cases[] = {{{320, 480}, 36}, {{320, 568}, 37}, {{375, 667}, 36}, {{414, 736}, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.height());
        DeviceInfo::setScreenSize(c.screen);
        auto number = makeNumber(4);
        ASSERT_EQ(number->numberViews().size(), 4u);
        // Cell 0 (the units) sits at the right end: d = (122 - 5 * 2) / 4 = 28.
        EXPECT_EQ(number->numberViews()[0]->frame(), QRectF(122 - 30, 2, 28, c.cellHeight));
        // The highest cell sits at the left margin of 2.
        EXPECT_EQ(number->numberViews()[3]->frame().x(), 2);
        EXPECT_EQ(number->numberViews()[1]->label().textColor(), QColor(Qt::red));
        // A fresh cell shows 0 before any number is set.
        EXPECT_EQ(lines(*number->numberViews()[2]), QStringLiteral("0"));
    }
}

TEST_F(ScrollNumViewTest, RollingFromSevenToTwoPassesThroughSixLines) {
    auto number = makeNumber(1);
    number->setNumber(7, ZCWScrollNumView::Plain, 0);
    auto& cell = *number->numberViews()[0];
    EXPECT_EQ(lines(cell), QStringLiteral("7"));

    number->setNumber(2, ZCWScrollNumView::FromLast, 0.5);
    // FromLast counts up from the old digit and wraps past 9: 7, 8, 9, 0, 1, 2 makes six lines.
    EXPECT_EQ(lines(cell), QStringLiteral("7\n8\n9\n0\n1\n2"));
    EXPECT_EQ(cell.label().numberOfLines(), 6);
    const double line = cell.lineHeight();
    EXPECT_EQ(cell.label().frame().height(), 6 * line);
    // The label slides up so that its last line shows in the window.
    EXPECT_EQ(cell.label().frame().y(), -5 * line);
    // Right after setNumber the shown position is still 0, with the first line visible.
    EXPECT_EQ(cell.label().presentationFrame().y(), 0);
    MainQueue::instance().advance(0.25);
    EXPECT_LT(cell.label().presentationFrame().y(), 0);
    MainQueue::instance().advance(0.26);
    // After 0.51 s, beyond the 0.5 s duration, the label shows its last line.
    EXPECT_EQ(cell.label().presentationFrame().y(), -5 * line);
    EXPECT_EQ(number->numberValue(), 2u);
    EXPECT_EQ(cell.digit(), 2u);
}

TEST_F(ScrollNumViewTest, EachTypeFillsAChangingCellItsOwnWay) {
    struct Case {
        int type;
        QString lines;
    };
    const Case cases[] = {
        {ZCWScrollNumView::Plain, "5"},
        {ZCWScrollNumView::FromZero, "0\n1\n2\n3\n4\n5"},
        {ZCWScrollNumView::FromLast, "3\n4\n5"},
        {ZCWScrollNumView::Fast, "3\n5"},
        {5, "3"},  // an unknown type changes no cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto number = makeNumber(2);
        number->setNumber(3, ZCWScrollNumView::Plain, 0);
        number->setNumber(5, c.type, 0);
        EXPECT_EQ(lines(*number->numberViews()[0]), c.lines);
        // 3 and 5 share tens digit 0, and the tens cell stays a single 0 whatever the type.
        EXPECT_EQ(lines(*number->numberViews()[1]), QStringLiteral("0"));  // unchanged tens
    }
}

TEST_F(ScrollNumViewTest, RandomRollReRollsEveryCell) {
    auto number = makeNumber(3);
    number->setNumber(105, ZCWScrollNumView::Plain, 0);
    number->setNumber(107, ZCWScrollNumView::Random, 0.3);
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QStringList rolled = lines(*number->numberViews()[i]).split('\n');
        // Random gives every cell ten lines, even the hundreds and tens cells whose digits did not
        // change. Each cell starts at its old digit and ends at its new one.
        EXPECT_EQ(rolled.size(), 10);
        EXPECT_EQ(rolled.first(), QString::number(ZCWScrollNumView::digitFromNum(105, i)));
        EXPECT_EQ(rolled.last(), QString::number(ZCWScrollNumView::digitFromNum(107, i)));
    }
    // With a random length of 1 the units cell rolls just from 7 to 8: two lines.
    number->setRandomLength(1);  // still the old digit and the new one
    number->setNumber(108, ZCWScrollNumView::Random, 0);
    EXPECT_EQ(lines(*number->numberViews()[0]), QStringLiteral("7\n8"));
}

}  // namespace
