/*
 * Drives the chat input toolbar through its five modes (none, keyboard, voice, emoji, more) the
 * way a user would, by tapping the text field or one of three buttons. After each step, expectMode
 * checks that the toolbar agrees with the mode: which buttons are selected or hidden, who holds
 * focus, which panel is docked below the bar, the frame, and the delegate's latest height report.
 * The table test restarts the toolbar for every case, enters the start mode, taps, and checks the
 * target mode. It also checks that no report in between falls to the bare bar height. Further
 * tests cover re-showing the docked panel, ending editing, the arrow in voice mode, and the more
 * panel's action reports.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Input/KeyboardManager.h"
#include "Platform/Views/View.h"
#include "ToolbarFixture.h"

namespace chat_input {
namespace {

using platform::Button;

enum class Mode { None, Keyboard, Voice, Emoji, More };
enum class Tap { Voice, Emoji, More };

// Indexes the names array by the enumerator's value, so the array must list names in the order
// Mode declares them: Mode::Voice, value 2, gives "voice".
const char* nameOf(Mode m) {
    static const char* names[] = {"none", "keyboard", "voice", "emoji", "more"};
    return names[static_cast<int>(m)];
}

class ToolbarModesTest : public ToolbarTest {
  protected:
    // Maps each tap to the toolbar button that performs it; Tap::Voice is the style change button.
    // The trailing nullptr is reached only for a value outside the three enumerators.
    Button* buttonFor(Tap tap) const {
        switch (tap) {
            case Tap::Voice:
                return toolbar->styleChangeButton();
            case Tap::Emoji:
                return toolbar->faceButton();
            case Tap::More:
                return toolbar->moreButton();
        }
        return nullptr;
    }
    // Brings a freshly started toolbar into a mode: Keyboard by tapping the text field, the three
    // panel modes by their buttons. None leaves the toolbar as start() left it.
    void enter(Mode mode) {
        switch (mode) {
            case Mode::None:
                break;
            case Mode::Keyboard:
                tapTextField();
                break;
            case Mode::Voice:
                tapButton(toolbar->styleChangeButton());
                break;
            case Mode::Emoji:
                tapButton(toolbar->faceButton());
                break;
            case Mode::More:
                tapButton(toolbar->moreButton());
                break;
        }
    }
    // Keyboard and None dock no panel, so nullptr is what activityButtomView must return in those
    // modes.
    platform::View* panelOf(Mode mode) const {
        switch (mode) {
            case Mode::Voice:
                return toolbar->recordView();
            case Mode::Emoji:
                return toolbar->faceView();
            case Mode::More:
                return toolbar->moreView();
            default:
                return nullptr;
        }
    }
    // Height the bottom area adds under the bar; None adds 0, so expectMode then expects a frame
    // of just kDefaultHeight at the screen bottom.
    double bottomHeightOf(Mode mode) const {
        switch (mode) {
            case Mode::Keyboard:
                return platform::Keyboard::instance().height();
            case Mode::Voice:
                return ZDRecordView::kHeight;
            case Mode::Emoji:
                return ChatFacePanel::kHeight;
            case Mode::More:
                return ZDMoreView::kHeight;
            case Mode::None:
                break;
        }
        return 0;
    }
    // The looks and the bottom area of each mode.
    void expectMode(Mode mode) {
        SCOPED_TRACE(nameOf(mode));
        // Selection follows the mode one to one; in voice mode the arrow takes the emoji button's
        // place and the text view is hidden.
        EXPECT_EQ(toolbar->styleChangeButton()->isSelected(), mode == Mode::Voice);
        EXPECT_EQ(toolbar->faceButton()->isSelected(), mode == Mode::Emoji);
        EXPECT_EQ(toolbar->moreButton()->isSelected(), mode == Mode::More);
        EXPECT_EQ(toolbar->faceButton()->isHidden(), mode == Mode::Voice);
        EXPECT_EQ(toolbar->arrowButton()->isHidden(), mode != Mode::Voice);
        EXPECT_EQ(toolbar->inputTextView()->isHidden(), mode == Mode::Voice);
        EXPECT_EQ(toolbar->inputTextView()->isFirstResponder(), mode == Mode::Keyboard);
        EXPECT_EQ(keyboardUp(), mode == Mode::Keyboard);
        // The keyboard manager's shift must stay 0 in every mode, the keyboard mode included.
        EXPECT_EQ(platform::KeyboardManager::instance().shift(), 0) << "the toolbar moves itself";
        EXPECT_EQ(toolbar->activityButtomView(), panelOf(mode));
        if (panelOf(mode) != nullptr) {
            EXPECT_EQ(panelOf(mode)->superview(), toolbar.get());
            // The panel is a child of the toolbar, placed directly below the bar.
            EXPECT_EQ(panelOf(mode)->frame().top(), ChatInputToolbar::kDefaultHeight);
        }
        // Worked: for Mode::More the frame is kDefaultHeight + ZDMoreView::kHeight tall, with its
        // top at screenHeight() minus that height, so the bottom edge stays on the screen edge.
        // The width 320 matches the size start() is given.
        const double height = ChatInputToolbar::kDefaultHeight + bottomHeightOf(mode);
        EXPECT_EQ(toolbar->frame(), QRectF(0, screenHeight() - height, 320, height));
        // The ASSERT stops this helper before back() could read an empty vector.
        ASSERT_FALSE(delegate.heights.empty());
        EXPECT_EQ(delegate.heights.back(), height);
    }
};

// Tapping the button of the current mode returns to the keyboard, and any other button switches
// straight to its own mode. In voice mode the emoji tap lands on a hidden button and voice mode
// stays.
TEST_F(ToolbarModesTest, EachButtonFromEachModeLeadsToTheModeItNames) {
    struct Case {
        Mode from;
        Tap tap;
        Mode to;
    };
    const Case cases[] = {
        {Mode::None, Tap::Voice, Mode::Voice},     {Mode::None, Tap::Emoji, Mode::Emoji},
        {Mode::None, Tap::More, Mode::More},       {Mode::Keyboard, Tap::Voice, Mode::Voice},
        {Mode::Keyboard, Tap::Emoji, Mode::Emoji}, {Mode::Keyboard, Tap::More, Mode::More},
        {Mode::Voice, Tap::Voice, Mode::Keyboard}, {Mode::Voice, Tap::Emoji, Mode::Voice},
        {Mode::Voice, Tap::More, Mode::More},      {Mode::Emoji, Tap::Voice, Mode::Voice},
        {Mode::Emoji, Tap::Emoji, Mode::Keyboard}, {Mode::Emoji, Tap::More, Mode::More},
        {Mode::More, Tap::Voice, Mode::Voice},     {Mode::More, Tap::Emoji, Mode::Emoji},
        {Mode::More, Tap::More, Mode::Keyboard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 → tap %2")
                         .arg(QString::fromLatin1(nameOf(c.from)))
                         .arg(static_cast<int>(c.tap))
                         .toStdString());
        // Each case restarts the toolbar, so leftovers from one transition cannot reach the next.
        start(QSize(320, 568));
        enter(c.from);
        // None is the state start() leaves, so only entered modes are checked before the tap.
        if (c.from != Mode::None) {
            expectMode(c.from);
        }
        // Reports before this index come from entering the start mode; the check below looks only
        // at reports the tap produced.
        const size_t before = delegate.heights.size();
        // Voice mode hides the emoji button: a finger cannot reach it.
        const bool reachable = !(c.from == Mode::Voice && c.tap == Tap::Emoji);
        EXPECT_EQ(buttonFor(c.tap)->isHidden(), !reachable);
        // The tap is sent even to the hidden emoji button; expectMode then shows it changed
        // nothing.
        driver->tap(buttonFor(c.tap));
        driver->advance(0.5);
        expectMode(c.to);
        // Never down to the bare bar on the way from one bottom area to another.
        EXPECT_TRUE(std::none_of(delegate.heights.begin() + static_cast<long>(before),
                                 delegate.heights.end(),
                                 [](double h) { return h == ChatInputToolbar::kDefaultHeight; }));
        delegate.clear();
    }
}

// Re-showing the already docked emoji panel through willShowBottomView must add no height report.
TEST_F(ToolbarModesTest, ShowingThePanelAlreadyShownReportsNothing) {
    tapButton(toolbar->faceButton());
    const auto reports = delegate.heights.size();
    toolbar->willShowBottomView(toolbar->activityButtomView()->self());
    EXPECT_EQ(delegate.heights.size(), reports);
}

// Clearing the reports first lets the whole vector be compared: ending editing from the more panel
// must produce exactly one report, of the bare bar.
TEST_F(ToolbarModesTest, EndingEditingTakesThePanelAwayWithOneReport) {
    tapButton(toolbar->moreButton());
    delegate.heights.clear();
    toolbar->endEditing(true);
    driver->advance(0.5);
    EXPECT_FALSE(toolbar->moreButton()->isSelected());
    EXPECT_EQ(toolbar->activityButtomView(), nullptr);
    EXPECT_EQ(toolbar->moreView()->superview(), nullptr);
    EXPECT_EQ(delegate.heights, std::vector<double>{ChatInputToolbar::kDefaultHeight});
    EXPECT_EQ(toolbar->frame().bottom(), screenHeight());
}

// In voice mode the arrow toggles only the record panel. Down leaves the bar alone with voice
// still selected; up brings the panel back and reports the taller height again.
TEST_F(ToolbarModesTest, TheArrowTakesAPanelDownAndBringsTheRecordPanelBack) {
    tapButton(toolbar->styleChangeButton());
    ASSERT_EQ(toolbar->activityButtomView(), toolbar->recordView());
    tapButton(toolbar->arrowButton());
    EXPECT_EQ(toolbar->activityButtomView(), nullptr);
    EXPECT_EQ(toolbar->frame().height(), ChatInputToolbar::kDefaultHeight);
    EXPECT_TRUE(toolbar->styleChangeButton()->isSelected()) << "still in voice mode";
    tapButton(toolbar->arrowButton());
    EXPECT_EQ(toolbar->activityButtomView(), toolbar->recordView());
    EXPECT_EQ(delegate.heights.back(), ChatInputToolbar::kDefaultHeight + ZDRecordView::kHeight);
}

// Take-picture and photo report actions 0 and 1 at once. The two quick-invite taps are 0.3 s
// apart: at 0.6 s, only 0.3 s after the second tap, nothing is reported yet. At 0.8 s action 2
// arrives once.
TEST_F(ToolbarModesTest, TheMorePanelReportsItsActionsAndOnlyTheLastOfQuickInvites) {
    tapButton(toolbar->moreButton());
    ASSERT_TRUE(driver->tap(toolbar->moreView()->takePictureBtn()));
    ASSERT_TRUE(driver->tap(toolbar->moreView()->photoBtn()));
    EXPECT_EQ(delegate.actions, (std::vector<int>{0, 1}));
    ASSERT_TRUE(driver->tap(toolbar->moreView()->sureTalkBtn()));
    driver->advance(0.3);
    ASSERT_TRUE(driver->tap(toolbar->moreView()->sureTalkBtn()));
    driver->advance(0.3);
    EXPECT_EQ(delegate.actions, (std::vector<int>{0, 1})) << "the invite waits 0.4 s";
    driver->advance(0.2);
    EXPECT_EQ(delegate.actions, (std::vector<int>{0, 1, 2}));
    // Two more seconds show that no late report from the first invite tap follows.
    driver->advance(2);
    EXPECT_EQ(delegate.actions.size(), 3u);
}

}  // namespace
}  // namespace chat_input
