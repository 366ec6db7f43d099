/*
 * Checks the LeafNotification banner through its public calls, against a 320 by 568 white screen
 * view driven on the main queue's virtual time. Each test builds or shows a banner, advances the
 * clock by exact steps where timing matters, and reads frames, images and state back. The timing
 * test follows the banner from entry through its still phase to its exit. Its weak pointer expires
 * only once the screen's view lets it go. The layout test pins the banner's size, icon and text
 * centers to the measured text width. One test also writes a picture of the screen to the test
 * output folder.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/TextBlock.h"
#include "TestSupport.h"
#include "UIExtensions/LeafNotification/LeafNotification.h"

namespace {

using platform::MainQueue;
using platform::View;
using platform::ViewController;

class LeafNotificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Virtual time makes the timing tests exact: animations move only when advance() is
        // called, not with the wall clock.
        MainQueue::instance().useVirtualTime();
        screen = std::make_shared<ViewController>();
        screen->setView(View::make<View>(QRectF(0, 0, 320, 568)));
        screen->view()->setBackgroundColor(Qt::white);
    }
    void TearDown() override {
        // Dropping queued work and going back to real time keeps pending banner timers from
        // running into the next test.
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
    void advance(double seconds) { MainQueue::instance().advance(seconds); }
    std::shared_ptr<ViewController> screen;
};

TEST_F(LeafNotificationTest, ShowsForAboutOnePointOneSecondsThenLeaves) {
    // A weak pointer is taken so that expiry shows the banner is freed once it leaves the screen's
    // view, not held by the test.
    std::weak_ptr<LeafNotification> banner =
        LeafNotification::showInController(screen, QStringLiteral("已发送"));
    ASSERT_FALSE(banner.expired());
    EXPECT_EQ(banner.lock()->superview(), screen->view().get());
    // The banner's first resting top must fall between 96 and 131 on the 568 point screen.
    const double top = banner.lock()->frame().top();
    EXPECT_GE(top, 96);
    EXPECT_LE(top, 131);
    advance(0.3);
    // At 0.3 s the shown position already equals the resting top, so entry is done by then.
    EXPECT_EQ(banner.lock()->presentationFrame().top(), top);
    advance(0.5);  // still, then it starts to leave
    // At 0.8 s the model frame is already the exit target: its top is -36, one 36 point banner
    // height above the view.
    EXPECT_EQ(banner.lock()->frame().top(), -36);
    advance(0.29);
    // At 1.09 s it is still attached. At 1.11 s it has been removed and freed, so removal comes
    // between those two times.
    EXPECT_EQ(banner.lock()->superview(), screen->view().get());
    advance(0.02);
    EXPECT_TRUE(banner.expired());  // out of the screen's view, and released
}

TEST_F(LeafNotificationTest, IconSitsBeforeTheTextAndTheTextAfterIt) {
    const QString texts[] = {QStringLiteral("好"), QStringLiteral("网络不给力，请稍后再试"),
                             QStringLiteral("这是一条很长很长很长很长很长很长很长很长很长很长的"
                                            "提示文字，超过了横幅能放下的宽度")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        auto banner = LeafNotification::initWithController(screen, text);
        // The text is measured at 12 point within a 210 wide box, the same way the banner lays it
        // out, so any text width is at most 210.
        const double a =
            platform::TextBlock::measure(text, platform::Font::systemFont(12), QSizeF(210, 10000))
                .width();
        EXPECT_LE(a, 210);
        // The banner is floor(a) + 60 wide and 36 high. For a = 100.4 that gives 160 by 36.
        EXPECT_EQ(banner->bounds().size(), QSizeF(std::floor(a) + 60, 36));
        const QPointF icon = banner->flagImageView().center();
        // With width floor(a) + 60, half the width less half the text gives 30 - frac(a)/2. For a
        // = 100.4 that is 29.8.
        EXPECT_NEAR(icon.x(), 30 - (a - std::floor(a)) / 2, 1e-9);
        EXPECT_EQ(icon.y(), 20.5);
        // The text's center lies half its width plus 17 (12 + 5) right of the icon center, so its
        // left edge is 17 points after the icon.
        EXPECT_NEAR(banner->textLabel().center().x(), a / 2 + icon.x() + 12 + 5, 1e-9);
        // initWithController only builds the banner without placing it in the screen, and it
        // reports center (160, 240).
        EXPECT_EQ(banner->center(), QPointF(160, 240));
        EXPECT_TRUE(banner->bounds().contains(banner->flagImageView().frame()));
    }
    struct Case {
        double textWidth;
        double bannerWidth;
        double x;
    };
    // Pinned cases of iconCenterX. A 100 wide text in a 160 banner gives 30, (160 - 100) / 2. An
    // empty text in a 60 banner also gives 30.
    const Case cases[] = {{100, 160, 30}, {127, 160, 17}, {120, 160, 20}, {0, 60, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textWidth);
        EXPECT_DOUBLE_EQ(LeafNotification::iconCenterX(c.textWidth, c.bannerWidth), c.x);
    }
}

TEST_F(LeafNotificationTest, TypesChooseTheIconAndUnknownOnesKeepIt) {
    auto banner = LeafNotification::initWithController(screen, QStringLiteral("提示"));
    // The banner starts with a non-null icon image, which serves as the baseline for the type
    // checks.
    const QImage warning = banner->flagImageView().image().bitmap();
    ASSERT_FALSE(warning.isNull());
    // Type 5 is not a known type: the value is stored and reported, but the icon stays as it was.
    banner->setType(5);
    EXPECT_EQ(banner->flagImageView().image().bitmap(), warning);
    EXPECT_EQ(banner->type(), 5);
    banner->setType(LeafNotification::Success);
    EXPECT_NE(banner->flagImageView().image().bitmap(), warning);
    // Once the type is Success, the banner reports a duration of 0.5 and an alpha of 0.8.
    EXPECT_DOUBLE_EQ(banner->duration(), 0.5);
    EXPECT_DOUBLE_EQ(banner->alpha(), 0.8);
}

TEST_F(LeafNotificationTest, OnANarrowScreenTheBannerStaysInside) {
    // A new 240 by 400 view replaces the fixture's one before the banner is shown. The long text
    // must still leave the banner within x 0 to 240.
    screen->setView(View::make<View>(QRectF(0, 0, 240, 400)));
    auto banner = LeafNotification::showInController(
        screen, QStringLiteral("这是一条很长很长很长很长很长很长很长很长的提示文字"));
    EXPECT_GE(banner->frame().left(), 0);
    EXPECT_LE(banner->frame().right(), 240);
}

TEST_F(LeafNotificationTest, BannerOverAScreenIsWrittenForReview) {
    auto banner = LeafNotification::showInController(screen, QStringLiteral("资料保存成功"),
                                                     LeafNotification::Success);
    advance(0.3);
    // The screen is rendered at scale 2, so the banner frame is doubled below to find its pixels
    // in the image.
    const QImage picture = platform::Renderer::render(*screen->view(), 2);
    EXPECT_TRUE(picture.save(testing_support::outputPath(QStringLiteral("kit-leafbanner.png"))));
    // The black text is on screen inside the banner.
    const QRect area = QRectF(banner->frame().topLeft() * 2, banner->frame().size() * 2).toRect();
    // Starts at the lightest value. Any pixel in the banner area under 100 lightness counts as
    // dark text having been drawn.
    int darkest = 255;
    for (int y = area.top(); y < area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            darkest = std::min(darkest, picture.pixelColor(x, y).lightness());
        }
    }
    EXPECT_LT(darkest, 100);
}

}  // namespace
