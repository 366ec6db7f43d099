/*
 * Tests editing through the TextInput interface shared by single-line fields and multi-line text
 * views. It covers caret movement, selection, deletion, the general pasteboard, keys and input
 * method events sent to the window's widget, taps, horizontal scrolling, underlined composing text
 * and colour emoji. Positions and ranges count UTF-16 units, and TextRange is a location and a
 * length. The table-driven test checks that an emoji made of several units still behaves as one
 * character. Pixel tests grab the window and count dark or coloured pixels in a region.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Services/Pasteboard.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "Platform/Views/TextView.h"
#include "TestSupport.h"

using namespace platform;

namespace {

class TextEditingTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    void TearDown() override {
        if (View* focus = View::firstResponder()) {
            focus->resignFirstResponder();
        }
        // Resigning focus may leave work queued on the virtual clock; running what is due lets it
        // finish before the next test.
        MainQueue::instance().runDue();
    }

    // A focused field or text view holding `text`, the caret at the end.
    TextInput* focused(bool textView, const QString& text) {
        View::Ptr view;
        if (textView) {
            auto tv = View::make<TextView>(QRectF(20, 100, 280, 120));
            tv->setText(text);
            view = tv;
        } else {
            auto field = View::make<TextField>(QRectF(20, 100, 280, 40));
            field->setText(text);
            view = field;
        }
        window.rootView()->addSubview(view);
        view->becomeFirstResponder();
        // Null if the view does not implement TextInput, which the caller asserts against.
        return dynamic_cast<TextInput*>(view.get());
    }

    Window window;
    TouchDriver driver{window};
};

struct EditCase {
    const char* name;
    QString start;
    std::function<void(TextInput&)> edit;
    QString text;
    TextRange selection;
    // The pasteboard is cleared before each case, so a string left by an earlier case cannot
    // satisfy this check.
    QString clipboard;  // empty: not checked
};

}  // namespace

TEST_F(TextEditingTest, CaretSelectionClipboardAndDeleteWorkInFieldsAndTextViews) {
    const QString thumb = QStringLiteral("👍🏽");             // emoji with a skin tone: 4 units
    const QString family = QStringLiteral("👨‍👩‍👧");  // joined emoji: 8 units
    const std::vector<EditCase> cases = {
        {"typing goes in at a moved caret",
         QStringLiteral("你好世界"),
         [](TextInput& t) {
             t.moveCaret(CaretMove::Left);
             t.moveCaret(CaretMove::Left);
             // Two lefts from the end of 你好世界 leave the caret at 2; inserting two characters moves
             // it to 4.
             t.insertText(QStringLiteral("美丽"));
         },
         QStringLiteral("你好美丽世界"),
         {4, 0},
         {}},
        {"delete removes a whole emoji before the caret",
         QStringLiteral("hi") + thumb + "ok",
         [](TextInput& t) {
             t.moveCaret(CaretMove::Left);
             t.moveCaret(CaretMove::Left);
             // The text is 2 + 4 + 2 = 8 units. Two lefts step over "ok" to 6, and one delete
             // removes all four units of the emoji.
             t.deleteBackward();
         },
         QStringLiteral("hiok"),
         {2, 0},
         {}},
        {"the caret steps over a joined emoji as one",
         QStringLiteral("a") + family + "b",
         [](TextInput& t) {
             t.moveCaret(CaretMove::DocumentStart);
             t.moveCaret(CaretMove::Right);
             // From 1, a shift-right selects units 1 to 9, the whole 8-unit emoji, so the delete
             // leaves "ab" with the caret at 1.
             t.moveCaret(CaretMove::Right, true);
             t.deleteBackward();
         },
         QStringLiteral("ab"),
         {1, 0},
         {}},
        {"a selection widens to whole characters and typing replaces it",
         QStringLiteral("缘") + thumb + QStringLiteral("分"),
         [](TextInput& t) {
             // Units 2 to 3 lie inside the emoji at 1 to 5, so the selection widens to {1, 4} and
             // the typed character replaces the whole emoji.
             t.setSelectedRange({2, 1});
             t.insertText(QStringLiteral("份"));
         },
         QStringLiteral("缘份分"),
         {2, 0},
         {}},
        {"a caret put at the end stays a caret and typing appends",
         QStringLiteral("缘分") + thumb,
         [](TextInput& t) {
             // 6 is the length of the text, 2 + 4, so this is a caret at the end and not a range
             // to widen.
             t.setSelectedRange({6, 0});
             t.insertText(QStringLiteral("啊"));
         },
         QStringLiteral("缘分") + thumb + QStringLiteral("啊"),
         {7, 0},
         {}},
        {"cut then paste at the end moves mixed text",
         QStringLiteral("中文abc"),
         [](TextInput& t) {
             t.setSelectedRange({1, 2});
             t.cut();
             t.moveCaret(CaretMove::DocumentEnd);
             // {1, 2} cuts 文a, leaving 中bc with the caret at 1. End moves it to 3, and pasting two
             // units ends at 5.
             t.paste();
         },
         QStringLiteral("中bc文a"),
         {5, 0},
         QStringLiteral("文a")},
        {"copy keeps the text and select all then delete empties it",
         QStringLiteral("约会") + thumb,
         [](TextInput& t) {
             t.selectAll();
             t.copy();
             // With everything selected, one delete empties the text and leaves the caret at 0.
             t.deleteBackward();
         },
         QString(),
         {0, 0},
         QStringLiteral("约会") + thumb},
        {"shift-arrows grow the selection and an arrow collapses it",
         QStringLiteral("你好abc"),
         [](TextInput& t) {
             t.moveCaret(CaretMove::Left, true);
             t.moveCaret(CaretMove::Left, true);
             t.moveCaret(CaretMove::Left, true);
             // From the caret at 5, three shift-lefts select 2 to 5 and a shift-right shrinks that
             // to 3 to 5, giving {3, 2}.
             t.moveCaret(CaretMove::Right, true);
         },
         QStringLiteral("你好abc"),
         {3, 2},
         {}},
        {"an arrow with a selection goes to its start",
         QStringLiteral("你好abc"),
         [](TextInput& t) {
             t.setSelectedRange({1, 3});
             // The selection 好ab starts at 1, so the caret goes to 1 and the insert lands before
             // 好.
             t.moveCaret(CaretMove::Left);
             t.insertText(QStringLiteral("们"));
         },
         QStringLiteral("你们好abc"),
         {2, 0},
         {}},
    };
    // Each case runs once in a field and once in a text view, and each run adds a new view to the
    // same window.
    for (const bool textView : {false, true}) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(std::string(textView ? "text view: " : "field: ") + c.name);
            Pasteboard::general().setString(QString());
            TextInput* input = focused(textView, c.start);
            ASSERT_NE(input, nullptr);
            c.edit(*input);
            EXPECT_EQ(input->text(), c.text);
            EXPECT_EQ(input->selectedRange(), c.selection);
            if (!c.clipboard.isEmpty()) {
                EXPECT_EQ(Pasteboard::general().string(), c.clipboard);
            }
        }
    }
}

TEST_F(TextEditingTest, SecureFieldsRefuseCopyAndCut) {
    auto field = View::make<TextField>(QRectF(20, 100, 280, 40));
    field->setSecureTextEntry(true);
    field->setText(QStringLiteral("secret"));
    window.rootView()->addSubview(field);
    field->becomeFirstResponder();
    Pasteboard::general().setString(QStringLiteral("before"));
    field->selectAll();
    EXPECT_FALSE(field->copy());
    EXPECT_FALSE(field->cut());
    EXPECT_EQ(field->text(), QStringLiteral("secret"));
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("before"));
}

TEST_F(TextEditingTest, WindowKeysMoveTheCaretAndUseTheClipboard) {
    auto* input = focused(false, QStringLiteral("缘分天空"));
    auto key = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(window.widget(), &press);
    };
    key(Qt::Key_Left);
    key(Qt::Key_Left, Qt::ShiftModifier);
    // From the end at 4, Left goes to 3, and Shift+Left selects the character at 2.
    EXPECT_EQ(input->selectedRange(), (TextRange{2, 1}));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("天"));
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier);
    // End moves the caret to 4, and the pasted 天 is appended there.
    EXPECT_EQ(input->text(), QStringLiteral("缘分天空天"));
    key(Qt::Key_Home);
    EXPECT_EQ(input->caretPosition(), 0);
}

TEST_F(TextEditingTest, TappingAFocusedFieldPutsTheCaretWhereTheFingerIs) {
    auto* input = focused(false, QStringLiteral("一二三四五"));
    auto* field = dynamic_cast<TextField*>(input);
    const QRectF before = field->caretRect(1);
    driver.tap(
        field->convertPointTo(QPointF(before.x() + 1, field->bounds().center().y()), nullptr));
    EXPECT_EQ(input->caretPosition(), 1);
}

TEST_F(TextEditingTest, TextViewCaretMovesBetweenLinesAndFollowsTaps) {
    auto* input = focused(true, QStringLiteral("第一行文字\n第二行\n第三行也有文字"));
    auto* view = dynamic_cast<TextView*>(input);
    input->setSelectedRange({2, 0});
    // Lines start at 0, 6 and 10, with newlines at 5 and 9.
    input->moveCaret(CaretMove::Down);
    EXPECT_EQ(input->caretPosition(), 8);  // under the third character of the first line
    input->moveCaret(CaretMove::Down);
    // Column 2 of the third line is 10 + 2.
    EXPECT_EQ(input->caretPosition(), 12);
    input->moveCaret(CaretMove::LineEnd);
    EXPECT_EQ(input->caretPosition(), int(input->text().size()));
    input->moveCaret(CaretMove::Up, true);
    // From 17, column 7, Up reaches the second line, which has only three characters, so it stops
    // at its end, 9. The selection runs 9 to 17.
    EXPECT_EQ(input->selectedRange(), (TextRange{9, 8}));
    input->moveCaret(CaretMove::LineStart);
    // The line start is taken from the selection's moving end at 9, on the second line, which
    // starts at 6.
    EXPECT_EQ(input->caretPosition(), 6);

    // A tap on the third line puts the caret before the character tapped.
    input->setSelectedRange({13, 0});
    const QRectF third = view->caretRect();
    input->setSelectedRange({0, 0});
    driver.tap(view->convertPointTo(third.center() + QPointF(2, 0), nullptr));
    // Tapping just right of the centre of the slot before 13 lands on the character at 13, so the
    // caret goes before it.
    EXPECT_EQ(input->caretPosition(), 13);
}

TEST_F(TextEditingTest, ALongTextScrollsInsteadOfBeingCutWhileEditing) {
    auto* input = focused(false, QString());
    auto* field = dynamic_cast<TextField*>(input);
    driver.type(QStringLiteral("我喜欢旅行、摄影和美食，周末常去爬山看日出"));
    const QRectF area = field->textRect();
    // The caret stays inside the field at the end of the text; the start
    // has scrolled out on the left.
    const QRectF caret = field->caretRect();
    EXPECT_LE(caret.right(), area.right() + 0.5);
    // A caret past the middle of the text area shows that the text has scrolled left, not shrunk.
    EXPECT_GT(caret.left(), area.center().x());
    EXPECT_LT(field->caretRect(0).left(), area.left());
    // Moving back to the start scrolls back.
    input->moveCaret(CaretMove::DocumentStart);
    EXPECT_NEAR(field->caretRect().left(), area.left(), 0.5);

    // The grab shows the last character typed, not an ellipsis.
    input->moveCaret(CaretMove::DocumentEnd);
    const QImage grab = window.grab(1);
    // A 14-point box just left of the caret, in the field's coordinates, converted below to the
    // window's pixel grid.
    const QRectF lastChar(caret.left() - 14, caret.top(), 14, caret.height());
    const QRect inWindow = field->convertRectTo(lastChar, nullptr).toAlignedRect();
    int dark = 0;
    for (int y = inWindow.top(); y <= inWindow.bottom(); ++y) {
        for (int x = inWindow.left(); x <= inWindow.right(); ++x) {
            // A pixel counts as dark when its grey level is under 100.
            dark += qGray(grab.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);  // 出 has many strokes; an ellipsis has three dots
}

TEST_F(TextEditingTest, ComposingTextShowsUnderlinedUntilTheInputMethodCommits) {
    auto* input = focused(false, QStringLiteral("我在"));
    auto* field = dynamic_cast<TextField*>(input);
    auto imEvent = [&](const QString& preedit, const QString& commit) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(commit);
        QCoreApplication::sendEvent(window.widget(), &e);
    };
    imEvent(QStringLiteral("bei jing"), QString());
    EXPECT_EQ(input->text(), QStringLiteral("我在"));
    EXPECT_EQ(input->markedText(), QStringLiteral("bei jing"));
    EXPECT_EQ(input->composedText(), QStringLiteral("我在bei jing"));
    // Two committed characters plus the eight of the preedit put the composed caret at 10.
    EXPECT_EQ(input->composedCaret(), 10);
    // The desktop's input method finds the caret to put its candidates beside.
    const QRect caretInWindow = window.widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The rectangle the window's widget reports to the input method must equal the field's caret
    // in window coordinates.
    EXPECT_EQ(caretInWindow, field->convertRectTo(field->caretRect(), nullptr).toAlignedRect());
    EXPECT_TRUE(window.widget()->inputMethodQuery(Qt::ImEnabled).toBool());

    // The composing text is underlined: a line of text colour under it.
    const QImage grab = window.grab(1);
    // From the caret slot before the preedit to the one after it, spanning the marked text.
    const QRectF marked = field->caretRect(2).united(field->caretRect(10));
    const int underlineY = int(field->convertPointTo(marked.bottomLeft(), nullptr).y() - 1);
    int underline = 0;
    // The scan is inset three points at each end and checks three pixel rows ending one above the
    // marked text's bottom.
    for (int x = int(field->convertPointTo(marked.topLeft(), nullptr).x()) + 3;
         x < int(field->convertPointTo(marked.topRight(), nullptr).x()) - 3; ++x) {
        bool dark = false;
        for (int y = underlineY - 2; y <= underlineY; ++y) {
            dark = dark || qGray(grab.pixel(x, y)) < 128;
        }
        underline += dark ? 1 : 0;
    }
    // Nearly every scanned column must hold a dark pixel. At most four of the width - 6 columns
    // may miss.
    EXPECT_GT(underline, int(marked.width()) - 10);
    grab.save(testing_support::outputPath(QStringLiteral("text-composing.png")));

    imEvent(QString(), QStringLiteral("北京"));
    EXPECT_EQ(input->text(), QStringLiteral("我在北京"));
    EXPECT_FALSE(input->hasMarkedText());
    // The commit replaces the preedit, so the text gains two characters and the caret ends at 4.
    EXPECT_EQ(input->caretPosition(), 4);
}

TEST_F(TextEditingTest, EmojiDrawInColourBesideChinese) {
    ASSERT_FALSE(Font::emojiFamily().isEmpty()) << "install the colour emoji font (setup.sh)";
    auto label = View::make<Label>(QRectF(0, 0, 200, 40));
    label->setText(QStringLiteral("小雨😀🌸"));
    label->setFont(Font::systemFont(24));
    label->setBackgroundColor(Qt::white);
    window.rootView()->addSubview(label);
    const QImage grab = window.grab(2);
    grab.save(testing_support::outputPath(QStringLiteral("text-emoji-nickname.png")));
    int coloured = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QColor c = grab.pixelColor(x, y);
            // A pixel counts only when saturation is over 120 and value over 80. White, grey and
            // black have almost no saturation, so only colour glyphs pass.
            coloured += c.hsvSaturation() > 120 && c.value() > 80 ? 1 : 0;
        }
    }
    // An empty box or a black glyph has no colour at all.
    EXPECT_GT(coloured, 200);
}
