#pragma once

#include <QRectF>
#include <QString>

namespace platform {

// A range of a text in UTF-16 code units.
struct TextRange {
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    bool isEmpty() const { return length == 0; }
    bool operator==(const TextRange&) const = default;
};

enum class CaretMove { Left, Right, Up, Down, LineStart, LineEnd, DocumentStart, DocumentEnd };

// What a view that edits text takes from the keyboard (the window's key and
// input-method events and the test driver's typing reach the first responder
// through it), and the editing state it keeps: the text, the selection (an
// empty selection is the caret) and the composing text of an input method.
//
// Positions always fall between whole characters as a person sees them: an
// emoji made of several code points, or a letter with its accents, is
// stepped over, selected and deleted as one. Composing text shows at the
// caret (the owner draws it underlined) and is not part of text() until the
// input method commits it through insertText(). Every change of text() goes
// through replaceCharacters(), which the owner implements: it asks its
// delegate, and applies the change with applyReplacement() or refuses it.
class TextInput {
  public:
    virtual ~TextInput() = default;

    const QString& text() const { return text_; }

    // Replaces the selection (and ends composing). Filtered by the owner
    // (a number pad types digits only).
    virtual void insertText(const QString& text);
    // Deletes the selection, else the character before the caret; while
    // composing, the last composed character.
    virtual void deleteBackward();
    virtual void returnKeyPressed() = 0;

    TextRange selectedRange() const;
    int caretPosition() const { return caret_; }
    // Clamped to the text and widened to whole characters; ends composing.
    void setSelectedRange(TextRange range);
    void selectAll();
    // Moves the caret; with `extend` the selection grows or shrinks instead.
    void moveCaret(CaretMove move, bool extend = false);

    const QString& markedText() const { return marked_; }
    bool hasMarkedText() const { return !marked_.isEmpty(); }
    // The input method's text being composed (empty ends composing without
    // committing).
    void setMarkedText(const QString& text);
    // Commits the composing text as typed text.
    void unmarkText();

    // The system clipboard. Copy and cut need a selection and are refused
    // on secure entry; paste replaces the selection.
    bool copy() const;
    bool cut();
    bool paste();

    // The text as shown while editing: composing text in place of the
    // selection, dots for secure entry; positions map one to one.
    QString composedText() const;
    // The caret's and the selection's positions in composedText().
    int composedCaret() const;
    TextRange composedSelection() const;
    TextRange composedMarkedRange() const;
    // Where the caret is drawn, in the input view's own coordinates (the
    // desktop's input method puts its candidate window beside it).
    virtual QRectF caretBounds() const = 0;

  protected:
    // Asks the delegate and applies the change (applyReplacement), or
    // refuses it; true when applied.
    virtual bool replaceCharacters(TextRange range, const QString& replacement) = 0;
    // The part of typed text this input takes.
    virtual QString acceptedText(const QString& typed) const { return typed; }
    virtual bool isSecure() const { return false; }
    // The position one line above (lines < 0) or below, at the same x.
    virtual int positionOnOtherLine(int position, int lines) const;
    // Caret, selection or composing text changed: redraw, keep the caret in view.
    virtual void editingStateDidChange() = 0;

    // Sets the whole text without asking; the caret goes to the end.
    void storeText(const QString& text);
    // Changes the text; the caret goes after the replacement.
    void applyReplacement(TextRange range, const QString& replacement);
    // The nearest whole-character position before/after `position`.
    int previousPosition(int position) const;
    int nextPosition(int position) const;
    // Whether a position falls between two whole characters (or at an end).
    bool isCharacterBoundary(int position) const;

  private:
    void select(int anchor, int caret);
    int lineStart(int position) const;
    int lineEnd(int position) const;

    QString text_;
    int anchor_ = 0;
    int caret_ = 0;
    QString marked_;
};

}  // namespace platform
