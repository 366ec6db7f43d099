/*
 * These tests check the order of view-controller appearance hooks across navigation pushes and
 * pops, tab switches, modal presentation and root replacement, and that replaced or popped screens
 * are released. LoggingScreen writes "<name>.<hook>" into a log owned by the fixture. show()
 * installs a root and clears what showing it logged, so a case sees only the hooks its own action
 * caused. Each log is checked right after the action, before the virtual clock moves, and again
 * after settle() advances one second.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

#include "Platform/Screens/KeyWindow.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Screens/ViewController.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Writes every appearance hook it gets into a shared log as "<name>.<hook>".
class LoggingScreen : public ViewController {
  public:
    // The log is borrowed; screens here are all made by the fixture with a pointer to its own log.
    LoggingScreen(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_->append(name_ + QStringLiteral(".load")); }
    void viewWillAppear(bool) override { log_->append(name_ + QStringLiteral(".willAppear")); }
    void viewDidAppear(bool) override { log_->append(name_ + QStringLiteral(".didAppear")); }
    void viewWillDisappear(bool) override {
        log_->append(name_ + QStringLiteral(".willDisappear"));
    }
    void viewDidDisappear(bool) override { log_->append(name_ + QStringLiteral(".didDisappear")); }

  private:
    QString name_;
    QStringList* log_;
};

class AppearanceTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }

  public:
    std::shared_ptr<LoggingScreen> screen(const QString& name) {
        return std::make_shared<LoggingScreen>(name, &log);
    }
    // Shows `root` in a visible key window and forgets what that logged.
    void show(ViewController::Ptr root) {
        window.setRootViewController(std::move(root));
        window.makeKeyAndVisible();
        log.clear();
    }
    // One second of virtual time; the cases expect every transition animation to end within it.
    void settle() { MainQueue::instance().advance(1.0); }

    QStringList log;
    KeyWindow window;
};

// Splits on spaces and drops empty parts, so "" yields an empty list for cases that log nothing
// later.
QStringList split(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST_F(AppearanceTest, EachTransitionCallsTheHooksInThePlatformOrder) {
    struct Case {
        const char* name;
        // The root is passed by reference so setUp can hand what it built to act.
        std::function<void(AppearanceTest&, ViewController::Ptr&)> setUp;  // shows a root
        std::function<void(AppearanceTest&, ViewController::Ptr&)> act;
        const char* beforeClockMoves;
        const char* afterAnimations;
    };
    // Animated cases log the load and will-hooks at once and the did-hooks only after the clock
    // moves; non-animated ones log all at once and expect nothing after. Popping to root never
    // shows B, so B gets no hooks.
    const Case cases[] = {
        {"animated push",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             root = std::make_shared<NavigationController>(t.screen("A"));
             t.show(root);
         },
         [](AppearanceTest& t, ViewController::Ptr& root) {
             std::static_pointer_cast<NavigationController>(root)->pushViewController(t.screen("B"),
                                                                                      true);
         },
         "B.load A.willDisappear B.willAppear", "A.didDisappear B.didAppear"},
        {"animated pop",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             auto nav = std::make_shared<NavigationController>(t.screen("A"));
             root = nav;
             t.show(root);
             // The setup push is not animated and its hooks are cleared, so only the pop is
             // logged.
             nav->pushViewController(t.screen("B"), false);
             t.log.clear();
         },
         [](AppearanceTest&, ViewController::Ptr& root) {
             std::static_pointer_cast<NavigationController>(root)->popViewController(true);
         },
         "B.willDisappear A.willAppear", "B.didDisappear A.didAppear"},
        {"pop to root passes the middle screen by",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             auto nav = std::make_shared<NavigationController>(t.screen("A"));
             root = nav;
             t.show(root);
             nav->pushViewController(t.screen("B"), false);
             nav->pushViewController(t.screen("C"), false);
             t.log.clear();
         },
         [](AppearanceTest&, ViewController::Ptr& root) {
             std::static_pointer_cast<NavigationController>(root)->popToRootViewController(false);
         },
         "C.willDisappear A.willAppear C.didDisappear A.didAppear", ""},
        {"tab switch by tap",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             auto tabs = std::make_shared<TabBarController>();
             tabs->setViewControllers({t.screen("T0"), t.screen("T1")});
             root = tabs;
             t.show(root);
         },
         [](AppearanceTest&, ViewController::Ptr& root) {
             std::static_pointer_cast<TabBarController>(root)->tapTab(1);
         },
         "T0.willDisappear T1.load T1.willAppear T0.didDisappear T1.didAppear", ""},
        {"selected tab's screen replaced",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             auto tabs = std::make_shared<TabBarController>();
             tabs->setViewControllers({t.screen("T0"), t.screen("T1")});
             root = tabs;
             t.show(root);
         },
         [](AppearanceTest& t, ViewController::Ptr& root) {
             auto tabs = std::static_pointer_cast<TabBarController>(root);
             // T1 is kept and only the selected T0 is replaced; T0 fully disappears before N0
             // loads.
             tabs->setViewControllers({t.screen("N0"), tabs->viewControllers()[1]});
         },
         "T0.willDisappear T0.didDisappear N0.load N0.willAppear N0.didAppear", ""},
        {"modal present",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             root = std::make_shared<NavigationController>(t.screen("A"));
             t.show(root);
         },
         [](AppearanceTest& t, ViewController::Ptr& root) {
             auto* top = std::static_pointer_cast<NavigationController>(root)->topViewController();
             // The completion captures the fixture by reference and is logged after the presented
             // screen's didAppear.
             top->presentViewController(t.screen("M"), true, [&t] { t.log.append("completion"); });
         },
         "M.load A.willDisappear M.willAppear", "A.didDisappear M.didAppear completion"},
        {"modal dismiss",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             root = std::make_shared<NavigationController>(t.screen("A"));
             t.show(root);
             root->presentViewController(t.screen("M"), false);
             t.log.clear();
         },
         [](AppearanceTest& t, ViewController::Ptr& root) {
             root->presentedViewController()->dismissViewController(
                 true, [&t] { t.log.append("completion"); });
         },
         "M.willDisappear A.willAppear", "M.didDisappear A.didAppear completion"},
        {"root replaced",
         [](AppearanceTest& t, ViewController::Ptr& root) {
             root = std::make_shared<NavigationController>(t.screen("Old"));
             t.show(root);
         },
         [](AppearanceTest& t, ViewController::Ptr&) {
             t.window.setRootViewController(t.screen("New"));
         },
         "New.load Old.willDisappear New.willAppear Old.didDisappear New.didAppear", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        ViewController::Ptr root;
        c.setUp(*this, root);
        c.act(*this, root);
        EXPECT_EQ(log, split(c.beforeClockMoves));
        log.clear();
        settle();
        EXPECT_EQ(log, split(c.afterAnimations));
        // Clears the root so no screen from this case stays in the window.
        window.setRootViewController(nullptr);
    }
}

TEST_F(AppearanceTest, ReplacedRootIsReleasedWithItsTimersAndWhatItPresents) {
    auto nav = std::make_shared<NavigationController>(screen("Old"));
    show(nav);
    int ticks = 0;
    // A repeating one-second timer on the old top screen; ticks staying 0 after five seconds shows
    // it went away with the screen.
    nav->topViewController()->scheduleTimer(1.0, true, [&ticks](Timer&) { ++ticks; });
    nav->presentViewController(screen("Sheet"), false);
    // Weak pointers watch the screens without owning them; after nav.reset the window holds the
    // only strong reference.
    std::weak_ptr<ViewController> oldRoot = nav;
    std::weak_ptr<ViewController> oldTop = nav->topViewController()->self();
    std::weak_ptr<ViewController> sheet = nav->presentedViewController()->self();
    nav.reset();
    log.clear();

    window.setRootViewController(screen("New"));

    // The presented sheet is what is on screen, so it, not Old, gets the disappear hooks.
    EXPECT_EQ(
        log, split("New.load Sheet.willDisappear New.willAppear Sheet.didDisappear New.didAppear"));
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_TRUE(oldTop.expired());
    EXPECT_TRUE(sheet.expired());
    MainQueue::instance().advance(5.0);
    EXPECT_EQ(ticks, 0);
    // Only the new root's view is left in the content view.
    EXPECT_EQ(window.contentView().subviews().size(), 1u);
}

TEST_F(AppearanceTest, PoppedScreenLeavesTheStackAndIsReleased) {
    auto nav = std::make_shared<NavigationController>(screen("A"));
    show(nav);
    nav->pushViewController(screen("B"), true);
    // A second push while the first slides finishes the first one at once.
    nav->pushViewController(screen("C"), true);
    // B's didAppear is logged when the second push starts, before C loads.
    EXPECT_EQ(log, split("B.load A.willDisappear B.willAppear A.didDisappear B.didAppear "
                         "C.load B.willDisappear C.willAppear"));
    settle();
    // The weak pointer is made from the returned temporary; expiring at once means nothing else
    // held the popped screen.
    std::weak_ptr<ViewController> popped = nav->popViewController(false);
    EXPECT_TRUE(popped.expired());
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController()->view()->superview(), nav->view().get());
    EXPECT_EQ(nav->topViewController()->navigationController(), nav.get());
}

TEST(KeyWindowLookupTest, AViewFindsTheKeyWindowItIsShownIn) {
    KeyWindow first;
    KeyWindow second;
    auto root = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    second.setRootViewController(root);
    first.setRootViewController(std::make_shared<ViewController>());
    // Finds the window a view is shown in even through a navigation controller; a view in no
    // window gives nullptr.
    EXPECT_EQ(KeyWindow::containing(*root->topViewController()->view()), &second);
    EXPECT_EQ(KeyWindow::containing(*first.rootViewController()->view()), &first);
    EXPECT_EQ(KeyWindow::containing(*View::make()), nullptr);  // in no window
}

}  // namespace
