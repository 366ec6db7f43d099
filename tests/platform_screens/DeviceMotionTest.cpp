// Shakes of the device reach the screen on top that takes motions.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "Platform/Screens/DeviceMotion.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// A screen that records the motions it receives.
class MotionScreen : public ViewController {
  public:
    // `responds` drives canBecomeFirstResponder: false makes DeviceMotion pass this screen over
    // and try its parent instead.
    explicit MotionScreen(bool responds) : responds_(responds) {}
    bool canBecomeFirstResponder() const override { return responds_; }
    // Logs "began N" with N the subtype as an int; a shake shows up as 1 in the expectations
    // below.
    void motionBegan(EventSubtype motion) override {
        log.append(QStringLiteral("began %1").arg(int(motion)));
    }
    void motionEnded(EventSubtype motion) override {
        log.append(QStringLiteral("ended %1").arg(int(motion)));
    }
    QStringList log;

  private:
    bool responds_;
};

class DeviceMotionTest : public ::testing::Test {
  protected:
    // Each test starts with the 320 × 568 window key and visible, since every motion is routed
    // from the window.
    void SetUp() override { window.makeKeyAndVisible(); }
    KeyWindow window{QSizeF(320, 568)};
};

// The selected tab (index 1) holds the stack below → top, so only top may get both halves of the
// shake. The unselected tab and the screen under it get nothing.
TEST_F(DeviceMotionTest, AShakeGoesToTheScreenOnTopOfTheSelectedTab) {
    auto first = std::make_shared<MotionScreen>(true);
    auto below = std::make_shared<MotionScreen>(true);
    auto top = std::make_shared<MotionScreen>(true);
    auto stack = std::make_shared<NavigationController>(below);
    stack->pushViewController(top, false);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({std::make_shared<NavigationController>(first), stack});
    tabs->setSelectedIndex(1);
    window.setRootViewController(tabs);

    EXPECT_EQ(DeviceMotion::responder(window), top.get());
    ASSERT_TRUE(DeviceMotion::shake(&window));
    EXPECT_EQ(top->log, (QStringList{"began 1", "ended 1"}));
    EXPECT_TRUE(below->log.isEmpty());
    EXPECT_TRUE(first->log.isEmpty());
}

// The inner child does not respond, so the motion goes to its parent outer.
TEST_F(DeviceMotionTest, AScreenThatTakesNoMotionsPassesThemToItsParent) {
    auto inner = std::make_shared<MotionScreen>(false);
    auto outer = std::make_shared<MotionScreen>(true);
    outer->addChildViewController(inner);
    inner->didMoveToParentViewController(outer.get());
    window.setRootViewController(std::make_shared<NavigationController>(outer));
    EXPECT_EQ(DeviceMotion::responder(window), outer.get());

    // With a lone non-responding root there is no responder: a shake returns false, and so does a
    // shake with a null window.
    window.setRootViewController(std::make_shared<MotionScreen>(false));
    EXPECT_EQ(DeviceMotion::responder(window), nullptr);
    EXPECT_FALSE(DeviceMotion::shake(&window));
    EXPECT_FALSE(DeviceMotion::shake(nullptr));
}

// A screen presented over the root takes the motion ahead of the root.
TEST_F(DeviceMotionTest, APresentedScreenTakesTheMotions) {
    auto root = std::make_shared<MotionScreen>(true);
    auto presented = std::make_shared<MotionScreen>(true);
    window.setRootViewController(root);
    root->presentViewController(presented, false);
    ASSERT_TRUE(DeviceMotion::motionBegan(EventSubtype::MotionShake, &window));
    EXPECT_EQ(presented->log, QStringList{"began 1"});
    EXPECT_TRUE(root->log.isEmpty());
}

// Only Control+Shift+Z together is a shake; Control or Shift alone leaves the log empty.
TEST_F(DeviceMotionTest, ControlShiftZInTheWindowIsAShake) {
    auto screen = std::make_shared<MotionScreen>(true);
    window.setRootViewController(screen);
    QWidget* surface = window.window().widget();
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_TRUE(screen->log.isEmpty());
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(screen->log, (QStringList{"began 1", "ended 1"}));
}

}  // namespace
