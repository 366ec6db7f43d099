/*
 * Drives dialogs and pickers through a ScreenDriver, which holds a key window over a plain root
 * screen. The driver advances a clock so animations finish, taps by title or position, drags, and
 * saves PNGs of the screen. Alerts and action sheets report to a Clicks delegate, wheels report to
 * data-source objects, the date picker is checked for clamping, and the progress overlay for its
 * minimum time. A separate test renders a wheel on its own, without the driver, and counts its
 * dark pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Screens/ActionSheet.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/DatePicker.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/PickerView.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Records button indexes in order for both kinds of dialog; `clicks = {}` empties it between the
// alert part and the sheet part.
struct Clicks : AlertViewDelegate, ActionSheetDelegate {
    void clickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    void didDismissWithButtonIndex(AlertView&, int index) override { dismissed.push_back(index); }
    void clickedButtonAtIndex(ActionSheet&, int index) override { clicked.push_back(index); }
    void didDismissWithButtonIndex(ActionSheet&, int index) override { dismissed.push_back(index); }
    std::vector<int> clicked;
    std::vector<int> dismissed;
};

class DialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.setRoot(std::make_shared<ViewController>());
        driver.keyWindow().makeKeyAndVisible();
    }
    ScreenDriver driver;
    Clicks clicks;
};

// The cancel button is index 0 and the one other button is 1. Tapping that button reports 1 to
// both the click and the dismiss callbacks, and after the dismiss animation its title is no longer
// on screen.
TEST_F(DialogsTest, AlertAndSheetReportTheTappedButtonsIndexAndGo) {
    auto alert =
        View::make<AlertView>(QStringLiteral("提示"), QStringLiteral("确定要删除吗？"), &clicks,
                              QStringLiteral("取消"), QStringList{QStringLiteral("删除")});
    alert->show();
    driver.advance(0.5);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("alert.png")));
    ASSERT_TRUE(driver.tap(QStringLiteral("删除")));
    driver.advance(0.5);
    EXPECT_EQ(clicks.clicked, std::vector<int>{1});
    EXPECT_EQ(clicks.dismissed, std::vector<int>{1});
    EXPECT_EQ(driver.find(QStringLiteral("删除")), nullptr);

    clicks = {};
    auto sheet = View::make<ActionSheet>(
        QString(), &clicks, QStringLiteral("取消"), QStringLiteral("举报"),
        QStringList{QStringLiteral("拍照"), QStringLiteral("从相册中选取")});
    // Sheet order: destructive first (0), then the two others (1, 2), then cancel last (3).
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(nullptr);
    driver.advance(0.5);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("action-sheet.png")));
    ASSERT_TRUE(driver.tap(QStringLiteral("从相册中选取")));
    driver.advance(0.5);
    // The same sheet is shown again after it was dismissed. The tap at y = 40 lies outside the
    // choices and counts as cancel, so the runs give clicks 2 then 3.
    sheet->showInView(nullptr);
    driver.advance(0.5);
    driver.tapAt(QPointF(160, 40));  // outside the choices: cancel
    driver.advance(0.5);
    EXPECT_EQ(clicks.clicked, (std::vector<int>{2, 3}));
    EXPECT_EQ(clicks.dismissed, (std::vector<int>{2, 3}));
}

struct Provinces : PickerViewDataSource, PickerViewDelegate {
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return 5; }
    QString titleForRow(PickerView&, int row, int) override {
        return QStringLiteral("省%1").arg(row);
    }
    // Encodes a report as row × 10 + component, so 30 means row 3 of component 0.
    void didSelectRow(PickerView&, int row, int component) override {
        selected.push_back(row * 10 + component);
    }
    std::vector<int> selected;
};

TEST_F(DialogsTest, WheelSettlesOnTheRowItIsTurnedToAndTellsTheDelegate) {
    Provinces provinces;
    auto picker = View::make<PickerView>(QRectF(0, 300, 320, 216));
    picker->setDataSource(&provinces);
    picker->setDelegate(&provinces);
    driver.keyWindow().addOverlay(picker);
    // Selecting by code does not call didSelectRow, so the list starts empty.
    picker->selectRow(1, 0, false);
    EXPECT_TRUE(provinces.selected.empty());  // by code: no report

    // The test takes a row as 36 px, with the wheel centred at y = 408. From row 1, dragging up 2
    // × 36 + 10 = 82 px moves about 2.3 rows and settles on row 3. The far drag stops at the last
    // row, 4, and the tap one row above the centre goes back to 3, giving the reports 30, 40, 30.
    driver.drag(QPointF(160, 408), QPointF(160, 408 - 2 * 36 - 10));  // two rows and a bit up
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    driver.drag(QPointF(160, 408), QPointF(160, 408 - 20 * 36));  // far past the end
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    driver.tapAt(QPointF(160, 408 - 36));  // the row above the band
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(provinces.selected, (std::vector<int>{30, 40, 30}));
}

// Shows each row as a view of its own, reusing the view a slot had.
struct RowViews : Provinces {
    // A new Label is made only when the slot's reused view is not a Label; `made` counts those new
    // ones.
    View::Ptr viewForRow(PickerView&, int row, int, View::Ptr reusing) override {
        auto label = std::dynamic_pointer_cast<Label>(reusing);
        if (!label) {
            label = View::make<Label>();
            ++made;
        }
        label->setText(QStringLiteral("城%1").arg(row));
        return label;
    }
    int made = 0;
};

TEST_F(DialogsTest, WheelShowsTheDelegatesRowViewsAndReusesThem) {
    RowViews rows;
    auto picker = View::make<PickerView>(QRectF(0, 300, 320, 216));
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
    driver.keyWindow().addOverlay(picker);
    picker->layoutIfNeeded();
    auto* shown = dynamic_cast<Label*>(picker->viewForRow(0, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("城0"));
    const int madeAtFirst = rows.made;
    for (int i = 0; i < 3; ++i) {
        driver.drag(QPointF(160, 408), QPointF(160, 408 - 36));
        picker->layoutIfNeeded();
    }
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    ASSERT_NE(picker->viewForRow(3, 0), nullptr);
    EXPECT_EQ(driver.find(QStringLiteral("城3")), picker->viewForRow(3, 0));
    // Three one-row turns may make at most three labels beyond those of the first layout; the rest
    // must come from reuse.
    EXPECT_LE(rows.made, madeAtFirst + 3);
}

TEST_F(DialogsTest, DatePickerKeepsADayTheMonthHas) {
    auto picker = View::make<DatePicker>(QRectF(0, 300, 320, 216));
    driver.keyWindow().addOverlay(picker);
    picker->setMinimumDate(QDate(1950, 1, 1));
    picker->setMaximumDate(QDate(2000, 12, 31));
    picker->setDate(QDateTime(QDate(1996, 1, 31), QTime(0, 0)));
    int changes = 0;
    picker->addTarget(ControlEventValueChanged, [&changes](Control&) { ++changes; });

    // From 31 January 1996 the month goes to February. 1996 is a leap year, so day 31 becomes 29,
    // and this user change fires one value-changed event.
    driver.tapAt(QPointF(160, 408 + 36));  // month wheel: one row down, to February
    EXPECT_EQ(picker->date().date(), QDate(1996, 2, 29));
    EXPECT_EQ(changes, 1);

    // Setting the date in code clamps it to the maximum and fires no event, so the count stays at
    // 1.
    picker->setDate(QDateTime(QDate(2016, 2, 28), QTime(0, 0)));  // past the maximum
    EXPECT_EQ(picker->date().date(), QDate(2000, 12, 31));
    EXPECT_EQ(changes, 1);
}

// Minimum show time is 1.0 s. The hide comes at 0.3 s; at 0.6 s the overlay is still there and the
// completion has not run; at 1.1 s it has run and forView finds nothing.
TEST_F(DialogsTest, ProgressOverlayStaysForItsMinimumTimeThenGoes) {
    View* screen = driver.keyWindow().rootViewController()->view().get();
    auto hud = ProgressHUD::showOnView(screen, true);
    hud->setLabelText(QStringLiteral("正在加载..."));
    hud->setMinShowTime(1.0);
    bool done = false;
    hud->setCompletion([&done] { done = true; });
    driver.advance(0.3);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("progress-overlay.png")));

    hud->hide(false);
    driver.advance(0.3);
    EXPECT_FALSE(done);
    EXPECT_EQ(ProgressHUD::forView(screen), hud.get());
    driver.advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(ProgressHUD::forView(screen), nullptr);
}

}  // namespace

namespace {

struct Years : PickerViewDataSource, PickerViewDelegate {
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return 40; }
    QString titleForRow(PickerView&, int row, int) override {
        return QString::number(1970 + row) + QStringLiteral("年");
    }
};

// Counts pixels in the region, edges included, whose HSL lightness is below 150.
int darkPixels(const QImage& image, const QRect& region) {
    int dark = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            dark += image.pixelColor(x, y).lightness() < 150 ? 1 : 0;
        }
    }
    return dark;
}

// A wheel shows on its own grey, and the rows turning away over its top and
// bottom edges fade out instead of being cut in half.
TEST(PickerLook, RowsFadeAtTheWheelsEdgesOverItsOwnBackground) {
    Years years;
    auto picker = View::make<PickerView>(QRectF(0, 0, 320, 216));
    picker->setDataSource(&years);
    picker->setDelegate(&years);
    // Row 20 of 40 leaves rows above and below the centre that reach both edges. The checks look
    // for no dark pixels in the bands y 2–11 and 204–213, and for more than 30 in y 92–123 around
    // the centre at 108.
    picker->selectRow(20, 0, false);
    const QImage grab = Renderer::render(*picker, 1);
    grab.save(testing_support::outputPath(QStringLiteral("picker-wheel.png")));
    EXPECT_EQ(grab.pixelColor(5, 100), PickerView::kWheelBackground);
    EXPECT_EQ(darkPixels(grab, QRect(0, 2, 320, 10)), 0) << "half rows at the top edge";
    EXPECT_EQ(darkPixels(grab, QRect(0, 204, 320, 10)), 0) << "half rows at the bottom edge";
    EXPECT_GT(darkPixels(grab, QRect(0, 92, 320, 32)), 30) << "the selected row";
}

}  // namespace
