// The unpacking show: its frames step by step on the large and the other
// phones, its single end at 7.0 s, and a show without a picture.
#include "Core/AppConfig.h"
#include "GiftFixture.h"
#include "Platform/Views/EmitterView.h"
#include "Platform/Views/ImageView.h"
#include "TestSupport.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Gifts/GiftGivingView.h"

namespace {

// Each test puts the shared bottom view on the window's overlay and counts calls of its end block
// in ends.
class GiftGivingViewTest : public GiftTest {
  protected:
    void TearDown() override {
        // The machine setting is cleared after each test, so a setting from one test never carries
        // into the next.
        AppConfig::instance().setValue(QStringLiteral("device/machine"), QString());
        GiftTest::TearDown();
    }
    // Starts the show over a driven window of `size` on a phone `machine`.
    std::shared_ptr<GiftGivingView> start(const QSize& size, const char* machine) {
        AppConfig::instance().setValue(QStringLiteral("device/machine"), QLatin1String(machine));
        show(std::make_shared<platform::ViewController>(), size);
        // The view comes from a shared accessor. Its frame is set to cover the whole window, and
        // its end block is replaced on each start.
        auto view = GiftGivingView::sharedUserDetailBottomView();
        EXPECT_NE(view, nullptr);
        view->setFrame(QRectF(0, 0, size.width(), size.height()));
        view->setGiftViewBlock([this](GiftGivingView&) { ++ends; });
        driver->keyWindow().overlayView().addSubview(view);
        return view;
    }

    int ends = 0;
};

TEST_F(GiftGivingViewTest, TheShowMovesStepByStepOnEachKindOfPhone) {
    // Each case gives the expected frames at 0.1, 4.1 and 4.6 s. The 375-wide screen has a 144×152
    // box. Both 320-wide screens have 86.4×91.2, which is 0.6 of that, whatever their height or
    // machine setting. The box's y is half the height plus 30: 667/2 + 30 = 363.5, and 480/2 + 30
    // = 270.
    struct Case {
        const char* name;
        QSize size;
        const char* machine;
        QRectF box;
        QRectF lidUp;
        QRectF giftPeak;
        QRectF giftRest;
    };
    const Case cases[] = {
        {"iPhone 6 at 375×667",
         {375, 667},
         "iPhone7,2",
         QRectF(112.5, 363.5, 144, 152),
         QRectF(112.5, 313.5, 144, 152),
         QRectF(117.5, 243.5, 140, 140),
         QRectF(122.5, 253.5, 130, 130)},
        {"iPhone 5s at 320×568",
         {320, 568},
         "iPhone6,1",
         QRectF(115, 314, 86.4, 91.2),
         QRectF(115, 264, 86.4, 91.2),
         QRectF(118, 234, 84, 84),
         QRectF(121, 244, 78, 78)},
        {"unknown machine at 320×480",
         {320, 480},
         "iPhone99,9",
         QRectF(115, 270, 86.4, 91.2),
         QRectF(115, 220, 86.4, 91.2),
         QRectF(118, 190, 84, 84),
         QRectF(121, 200, 78, 78)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = start(c.size, c.machine);
        EXPECT_EQ(view->liwu2Img()->frame(), c.box);
        // The gift starts as a zero-size frame centred across and 60 points below the middle. At
        // 375×667 that is (187.5, 393.5).
        EXPECT_EQ(view->liwu1Img()->frame(),
                  QRectF(c.size.width() / 2.0, c.size.height() / 2.0 + 60, 0, 0));
        // Each step's target is the model value from the step's start on.
        driver->advance(0.1);
        // By 0.1 s the lid already has its raised frame, 50 points above the box (313.5 against
        // 363.5 on the large screen).
        EXPECT_EQ(view->liwu4Img()->frame(), c.lidUp);
        driver->advance(2.0);  // 2.1 s
        // At 2.1 s the lid's transform has m12 of -1. Its frame moves 105 points left for a box
        // wider than 100 and 55 points for a narrower one, and keeps the box width.
        EXPECT_NEAR(view->liwu4Img()->transform().m12(), -1, 1e-9);
        const QRectF aside = view->liwu4Img()->frame();
        EXPECT_NEAR(aside.x(), c.lidUp.x() - (c.box.width() > 100 ? 105 : 55), 1e-9);
        EXPECT_NEAR(aside.width(), c.box.width(), 1e-9);
        driver->advance(2.0);  // 4.1 s
        EXPECT_EQ(view->liwu1Img()->frame(), c.giftPeak);
        driver->advance(0.5);  // 4.6 s
        EXPECT_EQ(view->liwu1Img()->frame(), c.giftRest);
        // At 6.75 s the gift is a 10×10 frame at the window's right edge, y 20, and the view is
        // still attached. By 7.05 s it has been removed.
        driver->advance(2.15);  // 6.75 s: flying off
        EXPECT_EQ(view->liwu1Img()->frame(), QRectF(c.size.width(), 20, 10, 10));
        EXPECT_NE(view->superview(), nullptr);
        driver->advance(0.3);  // 7.05 s
        EXPECT_EQ(view->superview(), nullptr);
    }
}

TEST_F(GiftGivingViewTest, TheEndComesOnceAtSevenSecondsEvenWithoutAPicture) {
    // The gift picture is pointed at a path the service does not serve. The end still comes once,
    // between 6.95 and 7.05 s. The fireworks stop with it, and ten more seconds bring no second
    // call.
    auto view = start({375, 667}, "iPhone7,2");
    view->liwu1Img()->setImageWithURL(QStringLiteral("/gifts/missing.png"));
    EXPECT_TRUE(view->fireworks()->isRunning());
    driver->advance(6.95);
    EXPECT_EQ(ends, 0);
    driver->advance(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_FALSE(view->fireworks()->isRunning());
    driver->advance(10);
    EXPECT_EQ(ends, 1);
}

TEST_F(GiftGivingViewTest, FramesAtOneThreeAndFiveSecondsArePictures) {
    auto view = start({375, 667}, "iPhone7,2");
    // The emitter gets a fixed seed before the frames are saved.
    view->fireworks()->setSeed(11);
    for (double at : {1.0, 3.0, 5.0}) {
        // The first step is 1 s and each later step is 2 s, so the pictures are taken at 1, 3 and
        // 5 s.
        driver->advance(at - (at == 1.0 ? 0.0 : 2.0));
        const QString name = QStringLiteral("gift-unpack-%1s.png").arg(int(at));
        EXPECT_TRUE(driver->savePng(testing_support::outputPath(name)));
    }
}

}  // namespace
