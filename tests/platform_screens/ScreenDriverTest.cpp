/*
 * Drives a navigation stack through ScreenDriver the way a user would. Views are found by
 * accessibility identifier and bar items by their title, text is typed into a field, and time is
 * advanced so pushes and pops finish. The tap on the next button pushes a second screen with a
 * Save item that counts into the first screen. The test also checks that a tap fails on a bar with
 * interaction turned off and on a button covered by a presented screen. The shared Application is
 * reset at the end.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Application.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TextField.h"
#include "TestSupport.h"

using namespace platform;

namespace {

class FirstScreen : public ViewController {
  public:
    void viewDidLoad() override {
        setTitle(QStringLiteral("首页"));
        auto next = View::make<Button>(QRectF(60, 200, 200, 44));
        next->setTitle(QStringLiteral("下一步"));
        next->setTitleColor(Qt::black);
        Accessibility::setIdentifier(*next, QStringLiteral("next"));
        // Each tap builds and pushes a new second screen. Its Save action captures the first
        // screen, so the first screen has to outlive that item.
        next->addTarget(ControlEventTouchUpInside, [this](Control&) {
            auto second = std::make_shared<ViewController>();
            second->setTitle(QStringLiteral("资料"));
            second->navigationItem().setRightBarButtonItem(BarButtonItem::withTitle(
                QStringLiteral("保存"), BarButtonItem::Style::Done, [this] { ++saved; }));
            navigationController()->pushViewController(second, true);
        });
        view()->addSubview(next);
        auto nickname = View::make<TextField>(QRectF(60, 300, 200, 36));
        Accessibility::setIdentifier(*nickname, QStringLiteral("nickname"));
        view()->addSubview(nickname);
    }
    int saved = 0;
};

TEST(ScreenDriverTest, TapsFindNamedViewsAndBarItemsThroughTheWindow) {
    ScreenDriver driver;
    ApplicationDelegate delegate;
    auto first = std::make_shared<FirstScreen>();
    auto nav = std::make_shared<NavigationController>(first);
    // Starting with the delegate and the navigation root makes the application Active.
    ASSERT_TRUE(driver.start(&delegate, nav));
    EXPECT_EQ(Application::shared().applicationState(), Application::State::Active);

    ASSERT_TRUE(driver.tap(QStringLiteral("nickname")));
    // Typing after the tap lands in the nickname field, as the next check confirms.
    EXPECT_TRUE(driver.type(QStringLiteral("小雨")));
    EXPECT_EQ(static_cast<TextField*>(driver.find(QStringLiteral("nickname")))->text(),
              QStringLiteral("小雨"));

    ASSERT_TRUE(driver.tap(QStringLiteral("next")));
    // The push animates, so the count of controllers is read only after time has advanced.
    driver.advance(1.0);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    ASSERT_TRUE(driver.tap(QStringLiteral("保存")));
    EXPECT_EQ(first->saved, 1);
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("driver-pushed.png")));

    // The back item's title is the previous screen's title after a "‹ " prefix.
    ASSERT_TRUE(driver.tap(QStringLiteral("‹ 首页")));  // the back item
    driver.advance(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // A navigation bar that takes no touches keeps them from its items.
    nav->pushViewController(std::make_shared<ViewController>(), false);
    driver.advance(1.0);
    nav->navigationBar().setUserInteractionEnabled(false);
    // The tap reports false when the bar takes no touches, so nothing pops and the stack stays at
    // two.
    EXPECT_FALSE(driver.tap(QStringLiteral("‹ 首页")));
    driver.advance(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    nav->navigationBar().setUserInteractionEnabled(true);
    ASSERT_TRUE(driver.tap(QStringLiteral("‹ 首页")));
    driver.advance(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // A presented screen covers the button: the tap does not reach it.
    nav->presentViewController(std::make_shared<ViewController>(), false);
    // The front subview is the next button, the first one added in viewDidLoad. With the presented
    // screen over it, no push happens.
    EXPECT_FALSE(driver.tap(first->view()->subviews().front().get()));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Resetting the shared application keeps its state from carrying into later tests.
    Application::shared().reset();
}

}  // namespace
