/*
 * Tests text fields and text views driven by a simulated finger and keyboard. It covers focus,
 * delegate consultation, control events, keyboard notifications, key filtering for pads, secure
 * display and a text view that grows with its lines. SetUp subscribes to the keyboard's will-show
 * and will-hide notifications and records each name with the frame sent under the end-frame key,
 * so tests can check when and where the keyboard moves. Time is virtual, so pending animation and
 * notifications happen only when a test waits or TearDown runs due work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/TextField.h"
#include "Platform/Views/TextFieldDelegate.h"
#include "Platform/Views/TextView.h"
#include "Platform/Views/TextViewDelegate.h"

using namespace platform;

namespace {

// Logs every delegate call; refuses changes that would pass maxLength.
struct FieldLog : TextFieldDelegate {
    std::vector<std::string> calls;
    int maxLength = 100;
    bool allowEnd = true;
    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("shouldBegin");
        return true;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override {
        calls.push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool shouldChangeCharacters(TextField& field, int, int length, const QString& text) override {
        calls.push_back("shouldChange " + text.toStdString());
        // The length after the change is the current length, minus the replaced length, plus the
        // new text. A fifth character at maxLength 4 gives 4 - 0 + 1 = 5 and is refused. A
        // backspace gives 4 - 1 + 0 = 3.
        return field.text().size() - length + text.size() <= maxLength;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("shouldReturn");
        return true;
    }
};

class TextInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        for (const char* name : {Keyboard::kWillShow, Keyboard::kWillHide}) {
            NotificationCenter::defaultCenter().addObserver(
                owner, QString::fromLatin1(name), [this](const Notification& n) {
                    keyboard.push_back(
                        {n.name,
                         n.userInfo.value(QString::fromLatin1(Keyboard::kFrameEndKey)).toRectF()});
                });
        }
    }
    void TearDown() override {
        // Leaves the keyboard down for the next test.
        if (View* focus = View::firstResponder()) {
            focus->resignFirstResponder();
        }
        MainQueue::instance().runDue();
    }

    Lifetime owner;
    std::vector<std::pair<QString, QRectF>> keyboard;
    Window window;
    TouchDriver driver{window};
};

}  // namespace

TEST_F(TextInputTest, FieldTakesTypedChineseThroughItsDelegateAndMovesTheKeyboard) {
    auto field = View::make<TextField>(QRectF(20, 100, 280, 40));
    field->setPlaceholder(QStringLiteral("请输入昵称"));
    FieldLog log;
    log.maxLength = 4;
    field->setDelegate(&log);
    int changes = 0, exits = 0;
    field->addTarget(ControlEventEditingChanged, [&](Control&) { ++changes; });
    field->addTarget(ControlEventEditingDidEndOnExit, [&](Control&) { ++exits; });
    window.rootView()->addSubview(field);

    driver.tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_EQ(keyboard.size(), 1u);
    EXPECT_EQ(keyboard[0].first, QString::fromLatin1(Keyboard::kWillShow));
    EXPECT_EQ(keyboard[0].second.bottom(), Screen::size().height());
    EXPECT_GT(keyboard[0].second.height(), 200);

    EXPECT_TRUE(driver.type(QStringLiteral("缘分天空")));
    // type still reports true because the field received the character, even though the delegate
    // refused it.
    EXPECT_TRUE(driver.type(QStringLiteral("满")));  // a fifth character is refused
    EXPECT_EQ(field->text(), QStringLiteral("缘分天空"));
    // Only the four accepted characters raised EditingChanged; the refused one did not.
    EXPECT_EQ(changes, 4);
    driver.backspace();
    EXPECT_EQ(field->text(), QStringLiteral("缘分天"));
    driver.pressReturn();
    EXPECT_EQ(exits, 1);
    // The backspace appears as a change with empty replacement text.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"shouldBegin", "didBegin", "shouldChange 缘",
                                        "shouldChange 分", "shouldChange 天", "shouldChange 空",
                                        "shouldChange 满", "shouldChange ", "shouldReturn"}));

    // A delegate may keep the focus; once it lets go the keyboard goes down.
    log.calls.clear();
    log.allowEnd = false;
    // The refusing delegate makes endEditing return false and keep the focus. Only the second
    // call, once allowed, reaches didEnd.
    EXPECT_FALSE(window.rootView()->endEditing());
    EXPECT_TRUE(field->isFirstResponder());
    log.allowEnd = true;
    EXPECT_TRUE(window.rootView()->endEditing());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"shouldEnd", "shouldEnd", "didEnd"}));
    // The hide notification is checked only after waiting on the virtual clock.
    TouchDriver::wait(0.3);
    ASSERT_EQ(keyboard.size(), 2u);
    EXPECT_EQ(keyboard[1].first, QString::fromLatin1(Keyboard::kWillHide));
    // The hidden keyboard's frame starts at the screen's bottom edge.
    EXPECT_EQ(keyboard[1].second.top(), Screen::size().height());
    EXPECT_FALSE(driver.type(QStringLiteral("无")));  // nobody is listening now
}

TEST_F(TextInputTest, MovingBetweenFieldsKeepsTheKeyboardUpAndPadsFilterKeys) {
    auto name = View::make<TextField>(QRectF(20, 100, 280, 40));
    auto phone = View::make<TextField>(QRectF(20, 160, 280, 40));
    phone->setKeyboardType(KeyboardType::NumberPad);
    auto password = View::make<TextField>(QRectF(20, 220, 280, 40));
    password->setSecureTextEntry(true);
    for (const auto& f : {name, phone, password}) {
        window.rootView()->addSubview(f);
    }
    driver.tap(*name);
    driver.tap(*phone);
    TouchDriver::wait(0.3);
    // Moving focus between fields sends no will-hide, only a second will-show with a shorter
    // frame.
    ASSERT_EQ(keyboard.size(), 2u);  // shown, then re-shown lower for the number pad
    EXPECT_EQ(keyboard[1].first, QString::fromLatin1(Keyboard::kWillShow));
    EXPECT_LT(keyboard[1].second.height(), keyboard[0].second.height());

    driver.type(QStringLiteral("138abc0013"));
    // The number pad drops the letters and keeps the digits.
    EXPECT_EQ(phone->text(), QStringLiteral("1380013"));
    driver.tap(*password);
    driver.type(QStringLiteral("密码12"));
    EXPECT_EQ(password->text(), QStringLiteral("密码12"));
    // Four characters typed, so four U+25CF circles are shown while text keeps the real
    // characters.
    EXPECT_EQ(password->displayText(), QString(4, QChar(0x25CF)));
}

TEST_F(TextInputTest, TextViewGrowsWithItsLinesAndAsksBeforeEachChange) {
    struct Sender : TextViewDelegate {
        std::vector<QString> sent;
        int changed = 0;
        bool shouldChangeText(TextView& view, int, int, const QString& text) override {
            if (text == QStringLiteral("\n")) {  // return sends instead of breaking the line
                sent.push_back(view.text());
                return false;
            }
            return true;
        }
        void textViewDidChange(TextView&) override { ++changed; }
    } sender;
    auto view = View::make<TextView>(QRectF(10, 300, 200, 36));
    view->setFont(Font::systemFont(16));
    view->setPlaceholder(QStringLiteral("说点什么"));
    view->setDelegate(&sender);
    window.rootView()->addSubview(view);
    driver.tap(*view);
    TouchDriver::wait(0.4);
    ASSERT_TRUE(view->isFirstResponder());

    const double line = view->font().lineHeight();
    // Empty, the view is one line tall plus 16 points; the typed text wraps to a second line at a
    // 200-point width.
    EXPECT_NEAR(view->contentSize().height(), line + 16, 1e-6);
    driver.type(QStringLiteral("今天天气很好，我们一起去公园散步吧，好不好呀"));
    EXPECT_NEAR(view->contentSize().height(), 2 * line + 16, 1e-6);
    EXPECT_EQ(view->sizeThatFits(QSizeF(200, 0)).height(), view->contentSize().height());
    // The end stays in view.
    EXPECT_EQ(view->contentOffset().y(), view->contentSize().height() - 36);
    driver.pressReturn();
    EXPECT_EQ(sender.sent,
              std::vector<QString>{QStringLiteral("今天天气很好，我们一起去公园散步吧，好不好呀")});
    // All 22 typed characters count as changes; the newline was refused and does not.
    EXPECT_EQ(sender.changed, 22);
    // Cleared before sender, a local, goes out of scope.
    view->setDelegate(nullptr);
}

TEST_F(TextInputTest, AnAutomaticReturnKeyDoesNothingWhileTheTextIsEmpty) {
    struct Returns : TextViewDelegate {
        int returns = 0;
        bool shouldChangeText(TextView&, int, int, const QString& text) override {
            returns += text == QStringLiteral("\n") ? 1 : 0;
            return true;
        }
    } returns;
    auto view = View::make<TextView>(QRectF(10, 300, 200, 36));
    view->setDelegate(&returns);
    view->setEnablesReturnKeyAutomatically(true);
    window.rootView()->addSubview(view);
    driver.tap(*view);
    TouchDriver::wait(0.4);
    ASSERT_TRUE(view->isFirstResponder());
    driver.pressReturn();
    // While the text is empty the return key does nothing, so the delegate is not asked.
    EXPECT_EQ(returns.returns, 0);
    EXPECT_EQ(view->text(), QString());
    driver.type(QStringLiteral("好"));
    driver.pressReturn();
    EXPECT_EQ(returns.returns, 1);
    // Once there is text the newline is offered, and because the delegate accepts it, it is
    // inserted.
    EXPECT_EQ(view->text(), QStringLiteral("好\n"));
    view->setDelegate(nullptr);
}

TEST_F(TextInputTest, ATextViewThatGrowsScrollsBackToShowItsWholeText) {
    auto view = View::make<TextView>(QRectF(10, 300, 200, 36));
    view->setFont(Font::systemFont(16));
    window.rootView()->addSubview(view);
    driver.tap(*view);
    TouchDriver::wait(0.4);
    driver.type(QStringLiteral("今天天气很好，我们一起去公园散步吧，好不好呀"));
    ASSERT_GT(view->contentOffset().y(), 0);
    view->setFrame(QRectF(10, 260, 200, view->contentSize().height()));
    view->layoutIfNeeded();
    // Once the frame is as tall as the content, layout scrolls back to show the whole text from
    // the top.
    EXPECT_EQ(view->contentOffset().y(), 0);
}
