/*
 * Checks how a navigation controller's bar follows its screens: which back or left item shows, how
 * right items and titles update, and how hiding and translucency move the screen's frame. It also
 * checks that navigation and tab bar items notify only on a real text change. The fixture's show()
 * installs a navigation controller as the driver's root and makes the key window visible, which
 * the bar tests need before they read the bar or tap it. The bar item test works on bare items.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/TabBarItem.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "TestSupport.h"

using namespace platform;

namespace {

class NavigationBarTest : public ::testing::Test {
  protected:
    std::shared_ptr<NavigationController> show(ViewController::Ptr root) {
        auto nav = std::make_shared<NavigationController>(std::move(root));
        driver.setRoot(nav);
        driver.keyWindow().makeKeyAndVisible();
        return nav;
    }
    ScreenDriver driver;
};

TEST_F(NavigationBarTest, BackItemNamesTheScreenBelowUnlessTheTopScreenSaysOtherwise) {
    struct Case {
        const char* name;
        std::function<void(ViewController& below, ViewController& top)> setUp;
        const char* back;  // the back button's text, empty: none
        const char* left;  // the first left item's text, empty: none
    };
    // The back text is the ‹ sign followed by the lower screen's back item title, else its title,
    // else the fallback of the untitled case. The top screen can hide the button or replace it
    // with a left item.
    const Case cases[] = {
        {"below's title", [](ViewController& below, ViewController&) { below.setTitle("首页"); },
         "‹ 首页", ""},
        {"below's back item",
         [](ViewController& below, ViewController&) {
             below.setTitle("首页");
             below.navigationItem().setBackBarButtonItem(
                 BarButtonItem::withTitle("回去", BarButtonItem::Style::Plain, {}));
         },
         "‹ 回去", ""},
        {"untitled below", [](ViewController&, ViewController&) {}, "‹ 返回", ""},
        {"hidden by the top screen",
         [](ViewController& below, ViewController& top) {
             below.setTitle("首页");
             top.navigationItem().setHidesBackButton(true);
         },
         "", ""},
        {"replaced by a left item",
         [](ViewController& below, ViewController& top) {
             below.setTitle("首页");
             top.navigationItem().setLeftBarButtonItem(
                 BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Cancel, {}));
         },
         "", "取消"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto below = std::make_shared<ViewController>();
        auto top = std::make_shared<ViewController>();
        // Set-up runs before the screens are shown and pushed, so the bar is built from items that
        // are already complete.
        c.setUp(*below, *top);
        auto nav = show(below);
        nav->pushViewController(top, false);
        NavigationBar& bar = nav->navigationBar();
        // A missing back button compares as an empty QString, the same as an empty expected text.
        EXPECT_EQ(bar.backButton() ? bar.backButton()->currentTitle() : QString(),
                  QString::fromUtf8(c.back));
        // Only a Button in front counts as a left item. Anything else leaves the expected text
        // empty.
        auto* left = bar.leftViews().empty() ? nullptr
                                             : dynamic_cast<Button*>(bar.leftViews().front().get());
        EXPECT_EQ(left ? left->currentTitle() : QString(), QString::fromUtf8(c.left));
    }
}

TEST_F(NavigationBarTest, RightItemTapRunsItsActionAndATitleChangeShowsAtOnce) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(QStringLiteral("资料"));
    int saves = 0;
    auto save = BarButtonItem::withTitle(QStringLiteral("保存"), BarButtonItem::Style::Done,
                                         [&saves] { ++saves; });
    screen->navigationItem().setRightBarButtonItem(save);
    auto nav = show(screen);
    ASSERT_TRUE(driver.tap(QStringLiteral("保存")));
    save->setEnabled(false);
    screen->navigationItem().setRightBarButtonItem(save);  // the bar shows the item's new state
    // This tap's result is left unchecked: whether it finds nothing or a disabled button, saves
    // must stay 1.
    driver.tap(QStringLiteral("保存"));
    EXPECT_EQ(saves, 1);

    screen->setTitle(QStringLiteral("编辑资料"));
    // The label changes without any clock advance, so the bar picks up the screen's new title at
    // once.
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), QStringLiteral("编辑资料"));
}

TEST_F(NavigationBarTest, HidingTheBarSlidesItAwayOnTheClockAndGivesTheScreenTheTop) {
    auto screen = std::make_shared<ViewController>();
    auto nav = show(screen);
    // An opaque, visible bar pushes the content down by exactly its height.
    nav->navigationBar().setTranslucent(false);
    nav->setNavigationBarHidden(false, false);
    EXPECT_EQ(nav->contentFrame().top(), NavigationBar::kHeight);

    nav->setNavigationBarHidden(true, true);
    // Halfway through the animation, the bar's presentation frame is partly off the top and the
    // bar is not yet hidden. It is hidden, with the screen back at top 0, only once the clock
    // passes the full duration.
    driver.advance(NavigationController::kBarAnimationDuration / 2);
    const double halfway = nav->navigationBar().presentationFrame().top();
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -NavigationBar::kHeight);
    EXPECT_FALSE(nav->navigationBar().isHidden());
    driver.advance(NavigationController::kBarAnimationDuration);
    EXPECT_TRUE(nav->navigationBar().isHidden());
    EXPECT_EQ(screen->view()->frame().top(), 0);

    // Without animation, the bar and the screen's frame change at once, with no clock advance.
    nav->setNavigationBarHidden(false, false);
    EXPECT_FALSE(nav->navigationBar().isHidden());
    EXPECT_EQ(screen->view()->frame().top(), NavigationBar::kHeight);
}

TEST_F(NavigationBarTest, MakingTheBarOpaqueWhileTheScreenShowsMovesTheScreenBelowIt) {
    auto screen = std::make_shared<ViewController>();
    auto nav = show(screen);
    nav->navigationBar().setTranslucent(true);
    // A translucent bar leaves the screen under it at top 0. Each change of translucency re-lays
    // the shown screen at once, without a clock advance.
    EXPECT_EQ(screen->view()->frame().top(), 0);
    nav->navigationBar().setTranslucent(false);
    EXPECT_EQ(screen->view()->frame().top(), NavigationBar::kHeight);
    nav->navigationBar().setTranslucent(true);
    EXPECT_EQ(screen->view()->frame().top(), 0);
}

// A screen sets its title again with every message sent, and the unread
// count comes again with every poll; the bars showing them are told only when
// the text changes.
TEST(BarItemTextTest, TheSameTextAgainTellsNoBar) {
    // Both items live across all cases. Each case installs its own handler, replacing the one an
    // earlier case put on the same tab bar item.
    NavigationItem navigationItem;
    TabBarItem tabBarItem;
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> listen;
        std::function<void(const QString&)> set;
        QString text, changed;
    };
    const Case cases[] = {
        {"navigation item",
         [&](std::function<void()> told) { navigationItem.setChangeHandler(std::move(told)); },
         [&](const QString& title) { navigationItem.setTitle(title); }, QStringLiteral("晓晴"),
         QStringLiteral("晓晴的相册")},
        {"tab bar item",
         [&](std::function<void()> told) { tabBarItem.setChangeHandler(std::move(told)); },
         [&](const QString& title) { tabBarItem.setTitle(title); }, QStringLiteral("消息"),
         QStringLiteral("聊天")},
        {"tab bar badge",
         [&](std::function<void()> told) { tabBarItem.setChangeHandler(std::move(told)); },
         [&](const QString& badge) { tabBarItem.setBadgeValue(badge); }, QStringLiteral("3"),
         QStringLiteral("4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int told = 0;
        c.listen([&told] { ++told; });
        // Setting the same text twice notifies the handler once. The changed text and then the
        // empty string each notify it again, so clearing counts as a change: 1 + 2 = 3.
        c.set(c.text);
        c.set(c.text);
        EXPECT_EQ(told, 1);
        c.set(c.changed);
        c.set(QString());
        EXPECT_EQ(told, 3);
    }
}

}  // namespace
