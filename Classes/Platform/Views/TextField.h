#pragma once

#include <QColor>
#include <QString>

#include "Platform/Input/Keyboard.h"
#include "Platform/Views/Control.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/TextBlock.h"
#include "Platform/Views/TextInput.h"

namespace platform {

class TextFieldDelegate;

// A one-line text input. A tap makes it first responder (the keyboard rises);
// a tap while editing moves the caret there. Typed text goes in at the caret
// (replacing the selection), each change asked of the delegate first
// (shouldChangeCharacters) and then reported as EditingChanged and with the
// kTextDidChange notification. While editing the text scrolls sideways to
// keep the caret in view; otherwise a long text ends with an ellipsis.
// Return asks textFieldShouldReturn and sends EditingDidEndOnExit. Secure
// entry draws dots; a number or phone pad keyboard types digits only (and the
// phone pad "+*#").
class TextField : public Control, public TextInput {
  public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    static constexpr const char* kTextDidBeginEditing = "TextFieldTextDidBeginEditingNotification";
    static constexpr const char* kTextDidChange = "TextFieldTextDidChangeNotification";
    static constexpr const char* kTextDidEndEditing = "TextFieldTextDidEndEditingNotification";

    TextField();
    explicit TextField(const QRectF& frame);
    ~TextField() override;

    void setText(const QString& text);
    const QString& placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const QColor& color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
    View::Ptr leftView() const { return leftView_; }
    void setLeftView(View::Ptr view);
    View::Ptr rightView() const { return rightView_; }
    void setRightView(View::Ptr view);
    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return isFirstResponder(); }
    // Asks textFieldShouldClear, then empties the text.
    void clear();

    // The text as drawn (dots for secure entry).
    QString displayText() const;
    QRectF textRect() const;
    // Where the caret before `position` of composedText() is drawn (the
    // caret's own position by default), in the field's bounds.
    QRectF caretRect(int position = -1) const;
    QRectF caretBounds() const override { return caretRect(); }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void returnKeyPressed() override;

    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    void endTracking(const Touch* touch) override;
    bool replaceCharacters(TextRange range, const QString& replacement) override;
    QString acceptedText(const QString& typed) const override;
    bool isSecure() const override { return secure_; }
    void editingStateDidChange() override;

  private:
    // The x of the composed text's start in the field while editing.
    double editingTextX(double textWidth) const;
    void scrollToCaret();
    void drawEditing(QPainter& painter, const QRectF& area, double top);

    double scroll_ = 0;
    QString placeholder_;
    QColor placeholderColor_{0xC7, 0xC7, 0xCD};
    Font font_ = Font::systemFont(17);
    QColor textColor_{Qt::black};
    TextAlignment alignment_ = TextAlignment::Left;
    BorderStyle borderStyle_ = BorderStyle::None;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool clearsOnBeginEditing_ = false;
    View::Ptr leftView_;
    View::Ptr rightView_;
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace platform
