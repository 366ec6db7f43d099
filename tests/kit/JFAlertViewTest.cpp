/*
 * Checks the alert dialog on a driven screen: its entrance from above the top edge at a turned
 * angle, its layout for two screen widths, when a button's block runs relative to its exit, and
 * the one-button form with caller content. The fixture sets the device screen size and builds a
 * driver of that size before each alert. Rotation is read back from a transform's matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/ScreenDriver.h"
#include "UIExtensions/Dialog/JFAlertView.h"

namespace {

using platform::ScreenDriver;

class JFAlertViewTest : public ::testing::Test {
  protected:
    // Each call replaces the previous driver and root screen with new ones of this size.
    void start(const QSize& size) {
        platform::DeviceInfo::setScreenSize(size);
        driver = std::make_unique<ScreenDriver>(QSizeF(size));
        screen = std::make_shared<platform::ViewController>();
        driver->setRoot(screen);
        driver->keyWindow().makeKeyAndVisible();
    }
    // atan2 of m12 over m11 gives a pure rotation's angle in radians.
    static double angleOf(const QTransform& t) { return std::atan2(t.m12(), t.m11()); }
    static double turnOf(const platform::View& view) { return angleOf(view.transform()); }

    std::unique_ptr<ScreenDriver> driver;
    std::shared_ptr<platform::ViewController> screen;
};

// At 320 wide the alert is 220 wide, placed at x = (320 − 220)/2 = 50 and y = (568 − 160)/2 = 204.
// Its 88-wide buttons sit at 17 and 115, leaving 17 on each side. At 375 wide the figures are 275,
// 22.5 and 142.5, with 110-wide buttons.
TEST_F(JFAlertViewTest, SwingsIntoTheMiddleWithItsLayoutForTheScreenWidth) {
    struct Case {
        QSize screen;
        double width;
        double leftX, rightX, buttonWidth;
        double titleSize, ruleSize;
    };
    const Case cases[] = {
        {{320, 568}, 220, 17, 115, 88, 16, 12},
        {{375, 667}, 275, 22.5, 142.5, 110, 18, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        start(c.screen);
        auto alert = JFAlertView::initWithTitle(QStringLiteral("阅后即焚模式"), QString(),
                                                QStringLiteral("取消"), QStringLiteral("确定"));
        alert->show();
        EXPECT_NEAR(angleOf(alert->presentation().transform), JFAlertView::kEntranceAngle, 1e-9)
            << "starts turned";
        EXPECT_LT(alert->presentationFrame().bottom(), 0) << "starts above the top edge";
        ASSERT_NE(alert->backImageView(), nullptr);
        // The backdrop covers the whole screen and sits directly below the alert among its
        // siblings.
        EXPECT_EQ(alert->backImageView()->frame(), screen->view()->bounds());
        EXPECT_EQ(alert->backImageView()->indexInSuperview() + 1, alert->indexInSuperview());
        driver->advance(1);
        const QSizeF host = screen->view()->bounds().size();
        EXPECT_EQ(alert->frame(),
                  QRectF((host.width() - c.width) / 2, (host.height() - 160) / 2, c.width, 160));
        EXPECT_EQ(alert->leftBtn()->frame(), QRectF(c.leftX, 115, c.buttonWidth, 35));
        EXPECT_EQ(alert->rightBtn()->frame(), QRectF(c.rightX, 115, c.buttonWidth, 35));
        EXPECT_EQ(alert->alertTitleLabel()->font().pointSize(), c.titleSize);
        EXPECT_EQ(alert->buyTypeLabel()->font().pointSize(), c.ruleSize);
        EXPECT_EQ(alert->buyTypeLabel()->text(), QStringLiteral("1、聊天内容阅读10秒后自动销毁"));
        EXPECT_EQ(alert->buyTypeLabel1()->text(), QStringLiteral("2、图片长按查看,松手即焚毁"));
        EXPECT_EQ(alert->alertContentLabel(), nullptr);
    }
}

// Cancel runs its block while the backdrop still exists and swings out by −kExitAngle. Confirm
// runs its block after the backdrop is gone and swings out by +kExitAngle.
TEST_F(JFAlertViewTest, LeftRunsItsBlockBeforeTheExitAndRightAfterItStarted) {
    start(QSize(320, 568));
    struct Case {
        QString button;
        bool backdropDuringBlock;
        double exitTurn;
    };
    const Case cases[] = {
        {QStringLiteral("取消"), true, -JFAlertView::kExitAngle},
        {QStringLiteral("确定"), false, JFAlertView::kExitAngle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        auto alert = JFAlertView::initWithTitle(QStringLiteral("阅后即焚模式"), QString(),
                                                QStringLiteral("取消"), QStringLiteral("确定"));
        alert->show();
        std::vector<QString> calls;
        std::optional<bool> backdrop;
        JFAlertView* raw = alert.get();
        alert->leftBlock = [&] {
            calls.push_back(QStringLiteral("left"));
            backdrop = raw->backImageView() != nullptr;
        };
        alert->rightBlock = [&] {
            calls.push_back(QStringLiteral("right"));
            backdrop = raw->backImageView() != nullptr;
        };
        // From here only raw refers to the alert; the test relies on it staying alive on screen
        // until its exit ends.
        alert.reset();
        driver->advance(1);
        ASSERT_TRUE(driver->tap(c.button));
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(backdrop, c.backdropDuringBlock);
        EXPECT_NEAR(turnOf(*raw), c.exitTurn, 1e-9);
        // The exit puts the centre of the 160-tall box 80 below the bottom edge H. The turned
        // bounding frame is taller (height fh), so its top is H − (fh − 160)/2.
        EXPECT_EQ(raw->frame().top(),
                  screen->view()->bounds().height() - (raw->frame().height() - 160) / 2);
        driver->advance(1);
        EXPECT_TRUE(screen->view()->subviews().empty()) << "alert and backdrop are gone";
    }
}

// An empty left title gives no left button, and content text replaces the two rule labels; the
// single right button is at x 55, 88 wide.
TEST_F(JFAlertViewTest, ShowsTheCallersContentTextAndOneButtonWithoutALeftTitle) {
    start(QSize(320, 568));
    auto alert = JFAlertView::initWithTitle(QStringLiteral("邀请答题"),
                                            QStringLiteral("确定邀请她回答你的问题吗？"), QString(),
                                            QStringLiteral("确定"));
    alert->show();
    driver->advance(1);
    ASSERT_NE(alert->alertContentLabel(), nullptr);
    EXPECT_EQ(alert->alertContentLabel()->text(), QStringLiteral("确定邀请她回答你的问题吗？"));
    EXPECT_EQ(alert->buyTypeLabel(), nullptr);
    EXPECT_EQ(alert->leftBtn(), nullptr);
    EXPECT_EQ(alert->rightBtn()->frame(), QRectF(55, 115, 88, 35));
}

}  // namespace
