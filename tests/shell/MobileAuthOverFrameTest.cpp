// The mobile binding opened over the tab frame keeps the frame's notices away.
#include <QDateTime>

#include "AppFrameFixture.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/WebView.h"
#include "ViewControllers/Account/MobileAuth.h"

// Every test here starts signed out, with all scenes registered and the app already running, and
// signs in itself.
class MobileAuthOverFrameTest : public AppFrameTest {
  protected:
    void SetUp() override {
        AppFrameTest::SetUp();
        registerFeatureScreens();
        startApp();
    }
};

TEST_F(MobileAuthOverFrameTest, AppearingHidesTheTabBarTheBannerAndTheCard) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    // The expiry uses the main queue's clock, so the card stays valid for an hour of driven time.
    const qint64 now = platform::MainQueue::instance().currentDateTime().toSecsSinceEpoch();
    auto card = notice(2, QStringLiteral("7"));
    card->expire_at = now + 3600;
    NotifyManager::share().getArrayBottomMessages().append(card);
    NotifyManager::share().getArrayTopMessages().append(notice(1, QStringLiteral("8"), "公告"));
    AppManager::share().setIsShowBottomView(true);
    app->setShowTopView(true);
    app->topWebViewVisible(true);
    // Thirty-one seconds of driven time lets the frame show the queued bottom card and the top
    // banner, which the asserts below check.
    driver.advance(31);
    ASSERT_EQ(cards.size(), 1);
    ASSERT_NE(frame->topWebView(), nullptr);
    ASSERT_NE(frame->topWebView()->superview(), nullptr);

    auto* nav = dynamic_cast<platform::NavigationController*>(frame->selectedViewController());
    ASSERT_NE(nav, nullptr);
    nav->pushViewController(std::make_shared<MobileAuth>(), false);
    driver.advance(1);

    ASSERT_EQ(nav->topViewController()->tabBarController(), frame);
    EXPECT_TRUE(frame->isTabBarHidden());
    EXPECT_EQ(frame->topWebView()->superview(), nullptr);
    EXPECT_FALSE(app->showTopView());
    EXPECT_TRUE(cards[0]->isDismissed());
    EXPECT_FALSE(AppManager::share().isShowBottomView());
    // Another 31 seconds, with the card still unexpired, shows that no new card comes while the
    // binding screen is on top.
    driver.advance(31);
    EXPECT_EQ(cards.size(), 1);
}
