/*
 * Exercises the burn-mode switch on the toolbar's more panel. The first switch-on shows a rules
 * alert, and its outcome decides both the switch and a stored confirmation key. Later switches
 * skip the alert. Changing the mode also recolours every panel and reports the new mode to the
 * delegate.
 */
#include <gtest/gtest.h>

#include "Platform/Core/UserDefaults.h"
#include "Platform/Views/Accessibility.h"
#include "ToolbarFixture.h"
#include "UIExtensions/Dialog/JFAlertView.h"

namespace chat_input {
namespace {

class ToolbarBurnTest : public ToolbarTest {
  protected:
    JFAlertView* alert() {
        // Searches the whole screen view tree; if several alerts are present, the last one found
        // is returned.
        auto found = platform::Accessibility::findAll(*screen->view(), [](platform::View& v) {
            return dynamic_cast<JFAlertView*>(&v) != nullptr;
        });
        return found.empty() ? nullptr : dynamic_cast<JFAlertView*>(found.back());
    }
    bool burnKeyStored() {
        // The key exists only after the user has confirmed the rules alert once.
        return platform::UserDefaults::standard().contains(
            QString::fromLatin1(ChatInputToolbar::kBurnModeKey));
    }
};

TEST_F(ToolbarBurnTest, TheFirstSwitchOnAsksAndLaterOnesDoNot) {
    int guides = 0;
    toolbar->guideBlock = [&guides] { ++guides; };
    tapButton(toolbar->moreButton());

    // First time: the rules alert; "取消" leaves the switch off.
    tapButton(toolbar->burnButton());
    // Tapping the burn button ends text editing, so no panel stays active below the toolbar.
    EXPECT_EQ(toolbar->activityButtomView(), nullptr) << "editing ended";
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitleLabel()->text(), QStringLiteral("阅后即焚模式"));
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    // Advancing one second lets the alert's dismissal finish before the view tree is searched
    // again.
    driver->advance(1);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_FALSE(toolbar->burnButton()->isSelected());
    EXPECT_TRUE(delegate.burns.empty());
    // Cancelling stores nothing, so the next tap must show the alert again.
    EXPECT_FALSE(burnKeyStored());
    EXPECT_EQ(guides, 0);

    // "确定" turns it on, remembers the confirmation and calls the guide.
    tapButton(toolbar->burnButton());
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
    driver->advance(1);
    EXPECT_TRUE(toolbar->burnButton()->isSelected());
    EXPECT_EQ(delegate.burns, std::vector<bool>{true});
    EXPECT_TRUE(burnKeyStored());
    EXPECT_EQ(guides, 1);
    // While on, the toolbar turns gray and the more panel hides sureTalkBtn.
    EXPECT_EQ(toolbar->toolbarView()->backgroundColor(), QColor(0x62, 0x62, 0x62));
    EXPECT_TRUE(toolbar->moreView()->sureTalkBtn()->isHidden());

    // Off, then on again without the alert.
    tapButton(toolbar->burnButton());
    // Switching off needs no alert; it reports false and restores the transparent toolbar and
    // sureTalkBtn.
    EXPECT_EQ(delegate.burns, (std::vector<bool>{true, false}));
    EXPECT_EQ(toolbar->toolbarView()->backgroundColor(), QColor(Qt::transparent));
    EXPECT_FALSE(toolbar->moreView()->sureTalkBtn()->isHidden());
    tapButton(toolbar->burnButton());
    // The stored key suppresses the alert, and the guide block is not called a second time.
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(delegate.burns, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(guides, 1);
}

TEST_F(ToolbarBurnTest, BurnModeLooksReachEveryPanel) {
    // Called directly, with no alert involved; it still notifies the delegate, as the final check
    // shows.
    toolbar->changeToBurnMode(true);
    const QColor gray(0x62, 0x62, 0x62);
    EXPECT_EQ(toolbar->faceView()->backgroundColor(), gray);
    EXPECT_EQ(toolbar->moreView()->backgroundColor(), gray);
    EXPECT_EQ(toolbar->recordView()->backgroundColor(), gray);
    EXPECT_EQ(toolbar->recordView()->labelText()->textColor(), QColor(Qt::white));
    EXPECT_EQ(toolbar->moreView()->photoLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(toolbar->inputTextView()->textColor(), QColor(Qt::white));
    EXPECT_EQ(toolbar->placeholderView()->borderColor(), QColor(Qt::white));
    toolbar->changeToBurnMode(false);
    // The light colour replaces gray when burn mode is turned off.
    const QColor light(230, 231, 234);
    EXPECT_EQ(toolbar->faceView()->backgroundColor(), light);
    EXPECT_EQ(toolbar->recordView()->labelText()->textColor(), QColor(Qt::black));
    EXPECT_EQ(delegate.burns, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace chat_input
