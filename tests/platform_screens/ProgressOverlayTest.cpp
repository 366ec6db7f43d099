/*
 * Checks the progress overlay on the root view of a fresh key window. Showing it puts a dark,
 * zooming, indeterminate spinner box on the view, and hiding it with animation leaves no box and
 * no visible overlay once the driver has advanced time. Its log of steps keeps only the newest
 * kEventLimit entries.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "TestSupport.h"

using namespace platform;

namespace {

class ProgressOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.setRoot(std::make_shared<ViewController>());
        driver.keyWindow().makeKeyAndVisible();
        // The log is reached through static calls, so it is shared across tests; clearing it here
        // makes each test count from empty.
        ProgressOverlay::clearEvents();
    }
    View* screen() { return driver.keyWindow().rootViewController()->view().get(); }
    ScreenDriver driver;
};

TEST_F(ProgressOverlayTest, ShowsAZoomingSpinnerBoxOverTheViewUntilHidden) {
    auto overlay = ProgressOverlay::showOn(screen(), true);
    // Half a second of driver time lets the zoom-in run before the box is checked and grabbed.
    driver.advance(0.5);
    const ProgressHUD* hud = ProgressHUD::forView(screen());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Indeterminate);
    EXPECT_EQ(hud->animationType(), ProgressHUD::Animation::Zoom);
    const QString path = testing_support::outputPath("progress-overlay-spinner.png");
    ASSERT_TRUE(driver.savePng(path));
    const QImage grab(path);
    // The sample is taken 30 pixels right of and below the centre, for example at (190, 270) on a
    // 320 by 480 grab, so it lands inside the box.
    const QColor middle = grab.pixelColor(grab.width() / 2 + 30, grab.height() / 2 + 30);
    EXPECT_LT(middle.lightness(), 128) << "the dark box is drawn in the middle";

    overlay->hide(true);
    driver.advance(1.0);
    EXPECT_EQ(ProgressHUD::forView(screen()), nullptr);
    EXPECT_EQ(ProgressOverlay::visibleCount(screen()), 0);
}

TEST_F(ProgressOverlayTest, KeepsOnlyTheNewestStepsInItsLog) {
    // Three times the limit of show-and-remove rounds overflows the log, so only the newest steps
    // can remain, ending with the last removal.
    for (int i = 0; i < 3 * int(ProgressOverlay::kEventLimit); ++i) {
        ProgressOverlay::showOn(screen(), false)->removeFromView();
    }
    const auto events = ProgressOverlay::events();
    EXPECT_EQ(events.size(), ProgressOverlay::kEventLimit);
    EXPECT_EQ(events.last().action, ProgressOverlay::Action::Removed);
    EXPECT_EQ(ProgressHUD::forView(screen()), nullptr);
}

}  // namespace
