/*
 * Tests UserDetailBottomView, a dimmed full-screen overlay with a rounded hint panel, a check
 * button, a settings control and a close control. The overlay is built from its registered nib.
 * Taps go through a ScreenDriver by names such as overlay.check, after the overlay is added to the
 * key window's root view. Opening the settings page shows up in Application's list of opened URLs.
 * The fixture resets that list before and after each test, and resets the storyboard registry
 * after each test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QUrl>

#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "TestSupport.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"

using namespace platform;

namespace {

class UserDetailBottomViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The nib is registered before each test, and TearDown resets the StoryboardRegistry and
        // Application, so no registration or opened URL reaches the next test.
        UserDetailBottomView::registerNib();
        Application::shared().reset();
    }
    void TearDown() override {
        StoryboardRegistry::shared().reset();
        Application::shared().reset();
    }
};

}  // namespace

// Every call makes a new overlay over the whole screen, dimmed, with a
// rounded panel and the check button off.
TEST_F(UserDetailBottomViewTest, EachCallMakesANewOverlay) {
    auto first = UserDetailBottomView::sharedUserDetailBottomView();
    auto second = UserDetailBottomView::sharedUserDetailBottomView();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call returns a distinct object.
    EXPECT_NE(first.get(), second.get());
    // The inner view spans the whole screen bounds.
    EXPECT_EQ(first->notFictionView()->frame(), ViewController::screenBounds());
    // An alpha of 204 out of 255 dims the screen at 80 %.
    EXPECT_EQ(first->backgroundColor(), QColor(0, 0, 0, 204));
    EXPECT_EQ(first->autoresizingMask(), 0u);
    EXPECT_TRUE(first->hintView()->clipsToBounds());
    EXPECT_EQ(first->hintView()->cornerRadius(), 5);
    // A new overlay starts with both the check button and the overlay itself unselected.
    EXPECT_FALSE(first->_btnQuan()->isSelected());
    EXPECT_FALSE(first->isSelected());
}

// The check button toggles and the overlay mirrors it; twice is off again.
TEST_F(UserDetailBottomViewTest, CheckButtonToggles) {
    ScreenDriver driver;
    ApplicationDelegate delegate;
    // The driver starts with a delegate and a root controller. The overlay is then put on the key
    // window's root view so the driver can reach its controls.
    ASSERT_TRUE(driver.start(&delegate, std::make_shared<ViewController>()));
    auto overlay = UserDetailBottomView::sharedUserDetailBottomView();
    driver.keyWindow().window().rootView()->addSubview(overlay);

    // One tap selects both the button and the overlay.
    ASSERT_TRUE(driver.tap(QStringLiteral("overlay.check")));
    EXPECT_TRUE(overlay->_btnQuan()->isSelected());
    EXPECT_TRUE(overlay->isSelected());
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("notices-permission-overlay.png")));
    ASSERT_TRUE(driver.tap(QStringLiteral("overlay.check")));
    EXPECT_FALSE(overlay->_btnQuan()->isSelected());
    EXPECT_FALSE(overlay->isSelected());
}

// The settings control opens the app's settings page and then closes; the
// close control only closes; without a callback nothing closes.
TEST_F(UserDetailBottomViewTest, SettingsOpensThenClosesAndCloseOnlyCloses) {
    ScreenDriver driver;
    ApplicationDelegate delegate;
    ASSERT_TRUE(driver.start(&delegate, std::make_shared<ViewController>()));
    auto overlay = UserDetailBottomView::sharedUserDetailBottomView();
    driver.keyWindow().window().rootView()->addSubview(overlay);
    const QUrl settings(QString::fromLatin1(Application::kOpenSettingsUrl));

    // Without a callback, close opens no URL.
    ASSERT_TRUE(driver.tap(QStringLiteral("overlay.close")));  // no callback yet
    EXPECT_TRUE(Application::shared().openedUrls().isEmpty());

    QList<int> openedAtClose;
    // The callback receives the overlay itself and records how many URLs had been opened when it
    // ran.
    overlay->setNotficationViewBlock([&](UserDetailBottomView& closed) {
        EXPECT_EQ(&closed, overlay.get());
        openedAtClose.append(static_cast<int>(Application::shared().openedUrls().size()));
    });
    ASSERT_TRUE(driver.tap(QStringLiteral("overlay.settings")));
    EXPECT_EQ(Application::shared().openedUrls(), QList<QUrl>{settings});
    ASSERT_TRUE(driver.tap(QStringLiteral("overlay.close")));
    // The first 1 shows that settings opened its URL before calling the callback. The second shows
    // that close called it again with no new URL.
    EXPECT_EQ(openedAtClose, (QList<int>{1, 1}));
    EXPECT_EQ(Application::shared().openedUrls().size(), 1);
}
