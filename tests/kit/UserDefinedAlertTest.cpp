/*
 * Tests UserDefinedAlert, a 30-point-high prompt bar whose width comes from a given text length.
 * It checks the bar's frame before and after show, and that show places it last in the key
 * window's overlay view, above every screen. It also checks the bar's colours and font and the
 * static measurement getFrameByText. Each case builds its own key window with a root view
 * controller before show is called.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Screens/KeyWindow.h"
#include "Platform/Core/MainQueue.h"
#include "TestSupport.h"
#include "UIExtensions/Dialog/UserDefinedAlert.h"

namespace {

TEST(UserDefinedAlertTest, KeepsItsFixedPlaceWhenOnScreenAndStaysInsideOtherwise) {
    struct Case {
        QSizeF window;
        double length;
        QRectF expected;
    };
    // After show, a bar that fits on screen keeps its frame. One that would start left of 0 is
    // moved to x 0, with its width limited to the window width.
    const Case cases[] = {
        {{320, 568}, 100, {100, 300, 120, 30}},
        {{320, 568}, 300, {0, 300, 320, 30}},
        {{320, 480}, 280, {10, 300, 300, 30}},
        {{320, 568}, 310, {0, 300, 320, 30}},  // would start at -5 and end past 320
        {{375, 667}, 340, {0, 300, 360, 30}},  // would start at -20
        {{375, 667}, 60, {120, 300, 80, 30}},
    };
    for (const auto& c : cases) {
        platform::KeyWindow window(c.window);
        window.makeKeyAndVisible();
        auto screen = std::make_shared<platform::ViewController>();
        window.setRootViewController(screen);
        auto bar = UserDefinedAlert::initWithPrompt(QStringLiteral("举报成功"), c.length);
        // Before show the frame depends only on the length: x = (300 - length) / 2, y 300, width
        // length + 20. For example, 100 gives (100, 300, 120, 30).
        EXPECT_EQ(bar->frame(), QRectF((300 - c.length) / 2, 300, c.length + 20, 30));
        bar->show();
        // For 310 on 320, x -5 and width 330 become x 0 and width 320. For 340 on 375, x -20
        // becomes 0, and the width of 360 is kept because it fits.
        EXPECT_EQ(bar->frame(), c.expected) << c.length;
        // The label is inset 10 points on each side of the final width and spans the full height.
        EXPECT_EQ(bar->label()->frame(), QRectF(10, 0, c.expected.width() - 20, 30)) << c.length;
        ASSERT_FALSE(window.overlayView().subviews().empty());
        EXPECT_EQ(window.overlayView().subviews().back().get(), bar.get());  // above every screen
        // The bar is taken off the overlay before its window goes out of scope.
        bar->removeFromSuperview();
    }
}

TEST(UserDefinedAlertTest, LooksLikeAPromptBar) {
    platform::KeyWindow window(QSizeF(320, 568));
    window.makeKeyAndVisible();
    auto screen = std::make_shared<platform::ViewController>();
    window.setRootViewController(screen);
    auto under = platform::View::make<platform::View>(QRectF(0, 250, 320, 120));
    under->setBackgroundColor(QColor(0xEE, 0xEE, 0xEE));
    screen->view()->addSubview(under);

    const QString text = QStringLiteral("举报成功，我们会尽快处理");
    // Measured at 13 pt with a wide 1000 limit, the twelve characters must come out wider than
    // eleven 13-point glyphs.
    const double length = UserDefinedAlert::getFrameByText(text, 13, 1000).width();
    EXPECT_GT(length, 11 * 13);
    auto bar = UserDefinedAlert::initWithPrompt(text, length);
    bar->show();
    EXPECT_EQ(bar->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(bar->label()->textColor(), QColor(Qt::white));
    EXPECT_EQ(bar->label()->font(), platform::Font::systemFont(13));
    EXPECT_EQ(bar->label()->textAlignment(), platform::TextAlignment::Center);
    // The key window is saved at scale 2.
    EXPECT_TRUE(
        window.window().savePng(testing_support::outputPath(QStringLiteral("kit-prompt.png")), 2));

    // A text wider than the limit is measured again 200 wide.
    const QRectF wrapped = UserDefinedAlert::getFrameByText(text.repeated(4), 13, 150);
    // After being measured again 200 wide, the text is at most 200 wide and more than two 13-point
    // lines high.
    EXPECT_LE(wrapped.width(), 200);
    EXPECT_GT(wrapped.height(), 13 * 2);
    // An empty text measures as an all-zero rectangle.
    EXPECT_EQ(UserDefinedAlert::getFrameByText(QString(), 13, 100), QRectF(0, 0, 0, 0));
}

}  // namespace
