/*
 * Checks the text side of the chat input toolbar. The tests cover sending with return, the delete
 * key removing whole bracket codes and emoji, deleting a selection, and the edit position limit.
 * They also cover clamping the text height and reporting it, inserting faces from the emoji panel,
 * and what happens without a delegate. Each test acts through the fixture's driver or on the text
 * view directly, and reads back the field, the frame and the delegate's records.
 */
#include <gtest/gtest.h>

#include "Platform/Screens/Window.h"
#include "Platform/Services/Pasteboard.h"
#include "ToolbarFixture.h"

namespace chat_input {
namespace {

using platform::TextRange;

class ToolbarTextTest : public ToolbarTest {
  protected:
    platform::TextView& field() { return *toolbar->inputTextView(); }
    platform::Window& window() { return driver->keyWindow().window(); }
};

// The begin callbacks fire once each on focus. The text, with its leading and trailing spaces, is
// sent unchanged; the field then empties and the bar shrinks back to one line sitting on the
// keyboard.
TEST_F(ToolbarTextTest, ReturnSendsTheExactTextAndEmptiesTheField) {
    tapTextField();
    EXPECT_EQ(delegate.willBegin, 1);
    EXPECT_EQ(delegate.didBegin, 1);
    const QString text =
        QStringLiteral("  周末一起去爬山吗？我知道一条很美的路线，山顶可以看日出 ");
    ASSERT_TRUE(driver->type(text));
    driver->advance(0.5);
    ASSERT_GT(toolbar->frame().height(),
              ChatInputToolbar::kDefaultHeight + platform::Keyboard::instance().height())
        << "two lines grow the bar";
    ASSERT_TRUE(driver->pressReturn());
    driver->advance(0.5);
    EXPECT_EQ(delegate.sent, std::vector<QString>{text});
    EXPECT_EQ(field().text(), QString());
    EXPECT_EQ(toolbar->frame().height(),
              ChatInputToolbar::kDefaultHeight + platform::Keyboard::instance().height());
    EXPECT_EQ(delegate.heights.back(), toolbar->frame().height());
    EXPECT_EQ(toolbar->frame().bottom(), screenHeight());

    // An empty field sends nothing.
    ASSERT_TRUE(driver->pressReturn());
    EXPECT_EQ(delegate.sent.size(), 1u);
}

TEST_F(ToolbarTextTest, TheDeleteKeyRemovesAWholeCodeOrEmojiBeforeTheCaret) {
    struct Case {
        QString text;
        int caret;
        QString expected;
        int expectedCaret;
    };
    const QString smile = QStringLiteral("[微笑]");
    const QString grin = QString::fromUcs4(U"\U0001F600");
    const QString rofl = QString::fromUcs4(U"\U0001F923");  // beyond the emoji range
    // Positions count UTF-16 units. "ab[微笑]" is 6 units, so caret 6 removes the whole code; an
    // emoji is a surrogate pair of 2 units, so in "x"+grin+"yz" caret 3 removes units 1–2 and
    // leaves the caret at 1. Without a closing bracket, "[微笑" at caret 3 loses a single character,
    // and caret 0 deletes nothing.
    const Case cases[] = {
        {QStringLiteral("ab") + smile, 6, QStringLiteral("ab"), 2},
        {QStringLiteral("ab"), 2, QStringLiteral("a"), 1},
        {QStringLiteral("ab") + grin, 4, QStringLiteral("ab"), 2},
        {grin + QStringLiteral("ab"), 4, grin + QStringLiteral("a"), 3},
        {QStringLiteral("a") + smile + QStringLiteral("b"), 5, QStringLiteral("ab"), 1},
        {QStringLiteral("abc"), 1, QStringLiteral("bc"), 0},
        {QStringLiteral("x") + grin + QStringLiteral("yz"), 3, QStringLiteral("xyz"), 1},
        {QStringLiteral("a") + rofl, 3, QStringLiteral("a"), 1},
        {QStringLiteral("[微笑"), 3, QStringLiteral("[微"), 2},
        {QStringLiteral("ab"), 0, QStringLiteral("ab"), 0},
    };
    tapTextField();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.caret));
        // Each case sets the text and a zero-length selection at its caret, so the state left by
        // the previous case does not matter.
        field().setText(c.text);
        field().setSelectedRange(TextRange{c.caret, 0});
        window().deleteBackward();
        EXPECT_EQ(field().text(), c.expected);
        EXPECT_EQ(field().caretPosition(), c.expectedCaret);
    }
}

TEST_F(ToolbarTextTest, ASelectionIsDeletedAsSelected) {
    tapTextField();
    field().setText(QStringLiteral("ab[微笑]cd"));
    // Units 1 to 6 are b, the four units of the bracket code, and c; removing exactly them leaves
    // "ad", so a selection is neither widened nor narrowed to whole codes.
    field().setSelectedRange(TextRange{1, 6});
    window().deleteBackward();
    EXPECT_EQ(field().text(), QStringLiteral("ad"));
}

// The limit is on where an edit happens, not on the length. A 6-unit paste at caret 99 is taken,
// giving 105 units; typing at 105 and at 100 is refused, while typing at 10 brings the text to
// 106.
TEST_F(ToolbarTextTest, EditsFromPosition100AreRefusedAndAPasteAt99IsTaken) {
    tapTextField();
    const QString ninetyNine(99, QLatin1Char('a'));
    field().setText(ninetyNine);
    platform::Pasteboard::general().setString(QStringLiteral("今天天气真好"));
    ASSERT_TRUE(field().paste());
    EXPECT_EQ(field().text(), ninetyNine + QStringLiteral("今天天气真好"));
    ASSERT_TRUE(driver->type(QStringLiteral("b")));
    EXPECT_EQ(field().text(), ninetyNine + QStringLiteral("今天天气真好")) << "at 105";
    field().setSelectedRange(TextRange{100, 0});
    ASSERT_TRUE(driver->type(QStringLiteral("b")));
    EXPECT_EQ(field().text().size(), 105) << "at 100";
    field().setSelectedRange(TextRange{10, 0});
    ASSERT_TRUE(driver->type(QStringLiteral("b")));
    EXPECT_EQ(field().text().size(), 106) << "before 100";
}

TEST_F(ToolbarTextTest, TheTextHeightIsClampedAndEachChangeMovesTheTopAndIsReported) {
    struct Step {
        double measured;
        double textHeight;  // after clamping
        bool reported;
    };
    // Measured heights are clamped into 28..200, and a report follows only when the clamped height
    // changes. 300 and then 250 both clamp to 200, so the second step reports nothing.
    const Step steps[] = {
        {10, 28, true},   {28, 28, false},   {60, 60, true},
        {300, 200, true}, {250, 200, false}, {45, 45, true},
    };
    double previous = toolbar->getTextViewContentH(field());
    for (const auto& s : steps) {
        SCOPED_TRACE(s.measured);
        const QRectF before = toolbar->frame();
        const auto reports = delegate.heights.size();
        toolbar->willShowInputTextViewToHeight(s.measured);
        // The bar grows upward: its top moves up by d and its height grows by d. From 60 to 200
        // the frame gains 140 while its bottom edge stays put.
        const double d = s.textHeight - previous;
        EXPECT_EQ(toolbar->frame(), QRectF(0, before.top() - d, 320, before.height() + d));
        // The placeholder keeps x 47 and y 4, is 320 − 129 = 191 points wide, and takes the
        // clamped text height.
        EXPECT_EQ(toolbar->placeholderView()->frame(), QRectF(47, 4, 320 - 129, s.textHeight));
        EXPECT_EQ(toolbar->toolbarView()->frame().height(), toolbar->frame().height());
        EXPECT_EQ(delegate.heights.size(), reports + (s.reported ? 1 : 0));
        if (s.reported) {
            EXPECT_EQ(delegate.heights.back(), toolbar->frame().height());
        }
        previous = s.textHeight;
    }
}

TEST_F(ToolbarTextTest, FacesAreAppendedAndTheSendButtonSendsThem) {
    tapButton(toolbar->faceButton());
    ChatFacePage* page = toolbar->faceView()->page();
    // Face buttons 0 and 29 append their codes at the end of the text.
    ASSERT_TRUE(driver->tap(page->faceButton(0)));
    ASSERT_TRUE(driver->tap(page->faceButton(29)));
    EXPECT_EQ(field().text(), QStringLiteral("[微笑][礼物]"));

    // A face without a code inserts nothing; a delete takes the last code.
    toolbar->faceView()->delegate()->selectedChatFacePage(std::nullopt, false);
    toolbar->faceView()->delegate()->selectedChatFacePage(QString(), false);
    EXPECT_EQ(field().text(), QStringLiteral("[微笑][礼物]"));
    toolbar->faceView()->delegate()->selectedChatFacePage(std::nullopt, true);
    EXPECT_EQ(field().text(), QStringLiteral("[微笑]"));

    // The page's send button sends and empties the field as return does. A second tap on the empty
    // field sends nothing, and the emoji panel stays docked.
    ASSERT_TRUE(driver->tap(page->sendButton()));
    EXPECT_EQ(delegate.sent, std::vector<QString>{QStringLiteral("[微笑]")});
    EXPECT_EQ(field().text(), QString());
    ASSERT_TRUE(driver->tap(page->sendButton()));
    EXPECT_EQ(delegate.sent.size(), 1u) << "an empty text is not sent";
    EXPECT_EQ(toolbar->activityButtomView(), toolbar->faceView()) << "the panel stays";
}

// With no delegate, return neither sends nor clears the field.
TEST_F(ToolbarTextTest, WithoutADelegateNothingIsSentAndTheTextStays) {
    toolbar->setDelegate(nullptr);
    tapTextField();
    ASSERT_TRUE(driver->type(QStringLiteral("你好")));
    ASSERT_TRUE(driver->pressReturn());
    EXPECT_EQ(field().text(), QStringLiteral("你好"));
}

}  // namespace
}  // namespace chat_input
