/*
 * Drives two option picker panels through a ScreenDriver: the delegate-based OptionsPanelView and
 * the view-controller OptionsPanelView2. Host stands in for a hosting screen. It records each
 * value and row callback and, on a chosen value, removes the panel and clears its delegate itself.
 * The first panel is placed at the bottom of the screen's view with fixed incomes data. The second
 * is built from its registered nib, given titles, a preselection and a selection block, then slid
 * in. Tests tap, drag and advance virtual time, then check what reached the host or block and that
 * each panel leaves its parent. The layout test sets device screen sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/ViewController.h"
#include "TestSupport.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"

namespace {

using platform::ScreenDriver;
using platform::View;
using platform::ViewController;

const QStringList kIncomes{QStringLiteral("2000元以下"), QStringLiteral("2000-5000元"),
                           QStringLiteral("5000-10000元"), QStringLiteral("10000元以上")};

// Clearing the delegate after removal is the host's part. The cross-button test shows the panel
// does the same on its own.
struct Host : OptionsPanelDelegate {
    QStringList values;
    QStringList rows;
    std::shared_ptr<OptionsPanelView> panel;
    void didSelectValue(const QString& value) override {
        values.append(value);
        panel->removeFromSuperview();
        panel->setDelegate(nullptr);
    }
    void didSelectRowValue(const QString& value, qint64 row, qint64 component) override {
        // Each row report is stored as value:row:component, for example "5000-10000元:2:0".
        rows.append(QStringLiteral("%1:%2:%3").arg(value).arg(row).arg(component));
    }
};

class OptionsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The nib must be registered before pickerViewController can build OptionsPanelView2.
        // Without it the factory result is empty.
        OptionsPanelView2::registerNib();
        driver = std::make_unique<ScreenDriver>();
        screen = std::make_shared<ViewController>();
        driver->setRoot(screen);
        // The window is made key and visible so the driver's taps and drags reach the screen's
        // views.
        driver->keyWindow().makeKeyAndVisible();
    }
    // Resetting the driver first tears down the window and its screens before the next test builds
    // new ones.
    void TearDown() override { driver.reset(); }

    // A panel as the hosts place it: at the bottom of their view, 240 high.
    std::shared_ptr<OptionsPanelView> openPanel(Host& host) {
        host.panel = View::make<OptionsPanelView>();
        host.panel->setDelegate(&host);
        host.panel->setDataSourceswithTitle(kIncomes, QStringLiteral("月收入"));
        const QRectF bounds = screen->view()->bounds();
        host.panel->setFrame(QRectF(0, bounds.height() - 240, bounds.width(), 240));
        // Both flexible masks let the panel follow the view if the driver resizes it.
        host.panel->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
        screen->view()->addSubview(host.panel);
        // A short advance lets layout run before the test reads frames or taps.
        driver->advance(0.1);
        return host.panel;
    }

    std::shared_ptr<OptionsPanelView2> openPanel2(std::optional<QString> selected,
                                                  std::optional<qint64>& chosen) {
        auto panel = OptionsPanelView2::pickerViewController(QStringLiteral("年龄"));
        EXPECT_TRUE(panel);
        panel->titles = {QStringLiteral("18岁"), QStringLiteral("19岁"), QStringLiteral("20岁")};
        panel->selectedTitle = selected;
        panel->selectionBlock = [&chosen](qint64 index) { chosen = index; };
        panel->showInViewController(*screen);
        // Half a second covers the slide-in before taps and frame checks.
        driver->advance(0.5);
        return panel;
    }

    std::unique_ptr<ScreenDriver> driver;
    std::shared_ptr<ViewController> screen;
};

TEST_F(OptionsPanelTest, TheTickOnAnUnturnedWheelReportsTheFirstOption) {
    Host host;
    auto panel = openPanel(host);
    EXPECT_EQ(panel->lableTitle().text(), QStringLiteral("月收入"));
    // The wheel has one row per income, four in all.
    EXPECT_EQ(panel->pickerView().numberOfRowsInComponent(0), 4);
    // Tapping the tick without turning the wheel must report the first income.
    ASSERT_TRUE(driver->tap(&panel->selectButton()));
    driver->advance(0.5);
    EXPECT_EQ(host.values, QStringList{kIncomes[0]});
    // The host's didSelectValue removed the panel, so it has no superview.
    EXPECT_EQ(panel->superview(), nullptr);  // the host removed it
    driver->savePng(testing_support::outputPath(QStringLiteral("options-panel-after-tick.png")));
}

TEST_F(OptionsPanelTest, TheWheelReportsWhereItRestsAndTheTickReportsThatOption) {
    Host host;
    auto panel = openPanel(host);
    platform::PickerView& picker = panel->pickerView();
    const QPointF middle = picker.convertPointTo(picker.bounds().center(), nullptr);
    // Dragging up by two row heights, in 8 steps, moves the wheel from row 0 to row 2.
    driver->drag(middle, middle - QPointF(0, 2 * OptionsPanelView::kRowHeight), 8);
    // One second lets the wheel settle. The settled row is what the delegate receives, with row 2
    // in component 0.
    driver->advance(1);
    ASSERT_EQ(picker.selectedRowInComponent(0), 2);
    EXPECT_EQ(host.rows, QStringList{kIncomes[2] + QStringLiteral(":2:0")});
    // tapSelectedEvent reports the row the wheel rests on, here the third income.
    panel->tapSelectedEvent();
    EXPECT_EQ(host.values, QStringList{kIncomes[2]});
}

TEST_F(OptionsPanelTest, TheCrossRemovesThePanelWithoutTellingTheHost) {
    Host host;
    auto panel = openPanel(host);
    driver->savePng(testing_support::outputPath(QStringLiteral("options-panel.png")));
    ASSERT_TRUE(driver->tap(&panel->closeButton()));
    driver->advance(0.5);
    EXPECT_TRUE(host.values.isEmpty());
    EXPECT_EQ(panel->superview(), nullptr);
    // The cross clears the delegate itself, so a later tapSelectedEvent reaches no one.
    EXPECT_EQ(panel->delegate(), nullptr);
    panel->tapSelectedEvent();  // a host still holding it: nothing reaches it
    EXPECT_TRUE(host.values.isEmpty());
}

TEST_F(OptionsPanelTest, Panel2PreselectsTheSelectedTitleElseTheFirstRow) {
    struct Case {
        const char* name;
        std::optional<QString> selected;
        int row;
    } cases[] = {
        {"none given", std::nullopt, 0},
        {"not among the titles", QStringLiteral("99岁"), 0},
        {"the third title", QStringLiteral("20岁"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<qint64> chosen;
        auto panel = openPanel2(c.selected, chosen);
        EXPECT_EQ(panel->pickerView().selectedRowInComponent(0), c.row);
        EXPECT_EQ(panel->lableTitle().text(), QStringLiteral("年龄"));
        ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
        // The block runs only after the slide-out finishes, not on the tap itself.
        EXPECT_FALSE(chosen.has_value());  // only once it has slid out
        driver->advance(0.5);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, c.row);
        EXPECT_EQ(panel->parentViewController(), nullptr);
        // Once the block has run, the panel has left the screen, which has no child view
        // controllers left.
        EXPECT_TRUE(screen->childViewControllers().empty());
    }
}

TEST_F(OptionsPanelTest, Panel2SlidesInAndCancelNeverCallsTheBlock) {
    std::optional<qint64> chosen;
    auto panel = openPanel2(QStringLiteral("20岁"), chosen);
    const QRectF bounds = panel->view()->bounds();
    EXPECT_DOUBLE_EQ(panel->pickerView().frame().bottom(),
                     bounds.height() - OptionsPanelView2::kPickerBottomGap);
    // The dimmed background ends at alpha 0.5 while the toolbar is fully opaque.
    EXPECT_DOUBLE_EQ(panel->backgroundView().alpha(), 0.5);
    EXPECT_DOUBLE_EQ(panel->pickerToolBar().alpha(), 1);
    driver->savePng(testing_support::outputPath(QStringLiteral("options-panel2.png")));
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    driver->advance(0.5);
    EXPECT_FALSE(chosen.has_value());
    // After the cancel tap, the panel's loaded view is detached, and the block is never called.
    EXPECT_EQ(panel->viewIfLoaded()->superview(), nullptr);
    // Cancel with no block set at all.
    auto bare = OptionsPanelView2::pickerViewController(QStringLiteral("身高"));
    bare->titles = {QStringLiteral("160cm")};
    bare->showInViewController(*screen);
    driver->advance(0.5);
    // Cancel with no block set must still slide out and detach the panel.
    bare->onClickButtonCancel();
    driver->advance(0.5);
    EXPECT_EQ(bare->parentViewController(), nullptr);
}

TEST(OptionsPanel2LayoutTest, TitleSitsAt287OnA480PointScreen) {
    OptionsPanelView2::registerNib();
    for (const QSize size : {QSize(320, 480), QSize(320, 568), QSize(375, 667)}) {
        SCOPED_TRACE(size.height());
        // The device screen size is set before the panel is built so its nib layout uses that
        // size.
        platform::DeviceInfo::setScreenSize(size);
        auto panel = OptionsPanelView2::pickerViewController(QStringLiteral("省份"));
        ASSERT_TRUE(panel);
        panel->view();
        const QRectF title = panel->lableTitle().frame();
        if (size.height() == 480) {
            // On a 480 point screen the title frame is exactly (100, 287, 120, 21).
            EXPECT_EQ(title, QRectF(100, 287, 120, 21));
        }
        // Inside the panel above the wheel's resting place, on every screen.
        EXPECT_LE(title.bottom(), size.height() - OptionsPanelView2::kPickerHeight -
                                      OptionsPanelView2::kPickerBottomGap);
        EXPECT_GE(title.top(), panel->pickerToolBar().frame().top());
    }
}

}  // namespace
