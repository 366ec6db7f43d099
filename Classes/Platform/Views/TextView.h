#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "Platform/Input/Keyboard.h"
#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/TextBlock.h"
#include "Platform/Views/TextInput.h"

namespace platform {

class TapGestureRecognizer;
class TextViewDelegate;

// A scrolling, wrapping, multi-line text input. A tap makes it first
// responder when it is editable, a tap while editing moves the caret there.
// Typing goes in at the caret (the return key types a line break), each
// change asked of the delegate first and then reported (textViewDidChange
// and the kTextDidChange notification). The content size follows the text,
// and editing keeps the caret in view. With an empty text the placeholder
// shows.
class TextView : public ScrollView, public TextInput {
  public:
    static constexpr const char* kTextDidChange = "TextViewTextDidChangeNotification";

    TextView();
    explicit TextView(const QRectF& frame);
    ~TextView() override;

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
    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // The return key does nothing while the text is empty.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
    void setEnablesReturnKeyAutomatically(bool on) { enablesReturnKey_ = on; }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    TextViewDelegate* textDelegate() const { return textDelegate_; }
    // Also the scroll view's delegate.
    void setDelegate(TextViewDelegate* delegate);

    // The size the whole text needs at a given width (insets included).
    QSizeF sizeThatFits(const QSizeF& size) const override;

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void returnKeyPressed() override;
    // Where the caret is drawn, in content coordinates.
    QRectF caretRect() const;
    QRectF caretBounds() const override { return caretRect(); }

    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    bool replaceCharacters(TextRange range, const QString& replacement) override;
    bool isSecure() const override { return secure_; }
    int positionOnOtherLine(int position, int lines) const override;
    void editingStateDidChange() override;

  private:
    void setup();
    void relayout();
    void scrollToCaret();
    void tapped(const QPointF& at);
    void drawEditing(QPainter& painter, const QPointF& origin);

    QString placeholder_;
    QColor placeholderColor_{0xC7, 0xC7, 0xCD};
    Font font_ = Font::systemFont(12);
    QColor textColor_{Qt::black};
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKey_ = false;
    EdgeInsets inset_{8, 5, 8, 5};
    TextViewDelegate* textDelegate_ = nullptr;
    std::unique_ptr<TextBlock> block_;
    std::shared_ptr<TapGestureRecognizer> tap_;
};

}  // namespace platform
