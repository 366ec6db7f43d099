// Views made from a nib are woken by the loader, as on the phone: a rounded
// button in a cell nib or on a nib screen has its corners cut without the
// screen asking.
#include <gtest/gtest.h>

#include "Platform/Screens/StoryboardRegistry.h"
#include "UIExtensions/UIView/APRoundedButton.h"

using platform::StoryboardRegistry;
using platform::View;

namespace {

// The button is 120 by 80. Style -1 asks for all four corners, so a woken button's mask leaves out
// the point (2, 2).
std::shared_ptr<APRoundedButton> roundedButton() {
    auto button = View::make<APRoundedButton>(QRectF(0, 0, 120, 80));
    button->setStyle(-1);  // all four corners
    return button;
}

class ButtonScreen : public platform::ViewController {
  public:
    // The button is built when the view loads, so any rounding must come from whoever loads the
    // view, not from this code.
    void viewDidLoad() override {
        button = roundedButton();
        view()->addSubview(button);
    }
    std::shared_ptr<APRoundedButton> button;
};

class NibAwakeTest : public ::testing::Test {
  protected:
    // The shared registry outlives each test, so its registrations are reset to keep names from
    // leaking into the next test.
    void TearDown() override { StoryboardRegistry::shared().reset(); }
};

TEST_F(NibAwakeTest, TheLoaderRoundsAButtonInsideAViewNib) {
    std::shared_ptr<APRoundedButton> button;
    // The factory captures the test's pointer by reference. This lets the test reach the button
    // the loader built inside the cell.
    StoryboardRegistry::shared().registerViewNib(QStringLiteral("RoundedCell"), [&button] {
        auto cell = View::make(QRectF(0, 0, 320, 100));
        button = roundedButton();
        cell->addSubview(button);
        return cell;
    });
    ASSERT_TRUE(StoryboardRegistry::shared().loadViewNib(QStringLiteral("RoundedCell")));
    // A mask path exists only if the button was woken. Leaving out (2, 2) shows the top-left
    // corner was cut.
    ASSERT_TRUE(button->maskPath());
    EXPECT_FALSE(button->maskPath()->contains(QPointF(2, 2)));
}

TEST_F(NibAwakeTest, TheLoaderRoundsAButtonOfANibScreenOnceItsViewLoads) {
    StoryboardRegistry::shared().registerScreenNib(QStringLiteral("ButtonScreen"),
                                                   [] { return std::make_shared<ButtonScreen>(); });
    auto screen =
        StoryboardRegistry::shared().loadScreenNibAs<ButtonScreen>(QStringLiteral("ButtonScreen"));
    ASSERT_TRUE(screen);
    // view() runs viewDidLoad, which creates the button. The mask is checked only after this call.
    screen.value->view();
    ASSERT_TRUE(screen.value->button->maskPath());
    EXPECT_FALSE(screen.value->button->maskPath()->contains(QPointF(2, 2)));

    // The same screen class, built directly, loads its view without the nib loader. Its button
    // must stay unmasked.
    ButtonScreen madeInCode;
    madeInCode.view();
    EXPECT_FALSE(madeInCode.button->maskPath()) << "only the nib loader wakes views";
}

}  // namespace
