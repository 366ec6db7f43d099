/*
 * Tests that a list screen inside a navigation stack inside a tab frame gets content insets that
 * clear whichever bars lie over it. Frame builds that hierarchy, runs an optional setUp before the
 * screens are shown, then shows the window and advances the driver one second. The tests read the
 * table's content inset, its scroll indicator insets, its resting offset, and where the last row
 * ends up on screen.
 */
#include <gtest/gtest.h>

#include "ListFixtures.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/TabBarController.h"
#include "TestSupport.h"

using namespace platform;
using lists_test::ListScreen;

namespace {

// A list screen inside a navigation stack inside a tab frame, on a 320 x 568
// window.
struct Frame {
    // setUp runs before the tab frame receives its controllers and before the driver shows
    // anything. Changes such as an opaque bar or switching off automatic adjustment are therefore
    // in place for the first layout.
    explicit Frame(const std::function<void(Frame&)>& setUp = {}) {
        MainQueue::instance().useVirtualTime();
        list = std::make_shared<ListScreen>();
        list->setTitle(QStringLiteral("消息"));
        nav = std::make_shared<NavigationController>(list);
        tabs = std::make_shared<TabBarController>();
        if (setUp) {
            setUp(*this);
        }
        tabs->setViewControllers({nav, std::make_shared<ViewController>()});
        driver.setRoot(tabs);
        driver.keyWindow().makeKeyAndVisible();
        // Lets the pending layout and inset adjustment finish before the test reads anything.
        driver.advance(1);
    }
    // Reads the table that ListScreen creates in viewDidLoad, so it is only valid once the
    // screen's view has loaded.
    EdgeInsets insets() const { return list->table->contentInset(); }

    ScreenDriver driver{QSizeF(320, 568)};
    std::shared_ptr<ListScreen> list;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tabs;
};

}  // namespace

TEST(ContentInsetsTest, TheMainListClearsTheBarsThatLieOverIt) {
    struct Case {
        const char* name;
        std::function<void(Frame&)> setUp;   // before the frame shows
        std::function<void(Frame&)> change;  // after it shows
        double top, bottom;
    };
    const Case cases[] = {
        {"see-through navigation bar and tab bar", {}, {}, 64, 49},
        {"opaque navigation bar: the list starts below it",
         [](Frame& f) { f.nav->navigationBar().setTranslucent(false); },
         {},
         0,
         49},
        {"navigation bar hidden",
         {},
         [](Frame& f) { f.nav->setNavigationBarHidden(true, false); },
         0,
         49},
        {"navigation bar shown again",
         {},
         [](Frame& f) {
             // The bar is hidden without animation and shown again with one. The advance lets that
             // animation finish before the insets are checked.
             f.nav->setNavigationBarHidden(true, false);
             f.nav->setNavigationBarHidden(false, true);
             f.driver.advance(1);
         },
         64,
         49},
        {"tab bar hidden", {}, [](Frame& f) { f.tabs->setTabBarHidden(true); }, 64, 0},
        {"tab bar hidden and shown again",
         {},
         [](Frame& f) {
             f.tabs->setTabBarHidden(true);
             f.tabs->setTabBarHidden(false);
         },
         64,
         49},
        {"switch off", [](Frame& f) { f.list->setAutomaticallyAdjustsScrollViewInsets(false); },
         [](Frame& f) { f.tabs->setTabBarHidden(true); }, 0, 0},
    };
    // Each case builds a new Frame, so no case sees another's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f(c.setUp);
        if (c.change) {
            c.change(f);
        }
        EXPECT_EQ(f.insets().top, c.top);
        EXPECT_EQ(f.insets().bottom, c.bottom);
        EXPECT_EQ(f.list->table->scrollIndicatorInsets().top, c.top);
        // The first row rests just below the bar, the last one above the tabs.
        EXPECT_EQ(f.list->table->contentOffset().y(), -c.top);
        // Row 99 is the last of the 100 rows Rows reports by default.
        f.list->table->scrollToRow({0, 99}, TableView::ScrollPosition::Bottom, false);
        const QRectF last = f.list->table->rectForRow({0, 99});
        // Passing nullptr converts to window coordinates. The row and the table's own frame are
        // converted the same way so they can be compared.
        const QRectF onScreen = f.list->table->convertRectTo(last, nullptr);
        const QRectF tableOnScreen =
            f.list->table->superview()->convertRectTo(f.list->table->frame(), nullptr);
        EXPECT_EQ(onScreen.bottom(), tableOnScreen.bottom() - c.bottom);
    }
}

// A bottom inset the screen adds on top of the automatic one must survive the tab bar being hidden
// and shown.
TEST(ContentInsetsTest, InsetsTheScreenSetsItselfAreKept) {
    // Calling view() inside setUp loads the screen and creates its table before the frame shows
    // it.
    Frame f([](Frame& f) { f.list->view(); });
    EdgeInsets own = f.insets();
    own.bottom += 10;  // room for a bar of its own
    // Starting from the automatic 49, the screen's own inset becomes 59.
    f.list->table->setContentInset(own);
    f.tabs->setTabBarHidden(true);
    EXPECT_EQ(f.insets().top, 64);
    // Hiding the tab bar takes away only its 49, leaving the screen's own 10. Showing it again
    // gives 10 + 49 = 59.
    EXPECT_EQ(f.insets().bottom, 10);
    f.tabs->setTabBarHidden(false);
    EXPECT_EQ(f.insets().bottom, 59);
}

TEST(ContentInsetsTest, AListUnderASeeThroughBarLooksRight) {
    Frame f;
    // Scrolls 40 points so rows lie under the see-through bar in the saved image.
    f.list->table->setContentOffset(QPointF(0, 40));
    f.list->table->flashScrollIndicators();
    // Lets the flashed scroll indicators appear before the frame is rendered. Only the saving
    // itself is checked.
    f.driver.advance(0.1);
    EXPECT_TRUE(f.driver.savePng(testing_support::outputPath("lists-under-see-through-bar.png")));
}
