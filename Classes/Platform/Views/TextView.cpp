#include "Platform/Views/TextView.h"

#include <QPainter>

#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/TextViewDelegate.h"

namespace platform {

TextView::TextView() {
    setup();
}

TextView::TextView(const QRectF& frame) : ScrollView(frame) {
    setup();
}

TextView::~TextView() {
    // Gone while it held the focus: the keyboard goes down unless another
    // input takes it.
    if (Keyboard::instance().isVisible()) {
        Keyboard::instance().inputDidResignFirstResponder();
    }
}

void TextView::setup() {
    setBackgroundColor(Qt::white);
    tap_ = TapGestureRecognizer::make([](GestureRecognizer& g) {
        if (auto* self = static_cast<TextView*>(g.view())) {
            self->becomeFirstResponder();
        }
    });
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);
    relayout();
}

void TextView::setDelegate(TextViewDelegate* delegate) {
    textDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TextView::setText(const QString& text) {
    text_ = text;
    relayout();
}

void TextView::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    setNeedsDisplay();
}

void TextView::setPlaceholderColor(const QColor& color) {
    placeholderColor_ = color;
    setNeedsDisplay();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    relayout();
}

void TextView::setTextColor(const QColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void TextView::setEditable(bool on) {
    editable_ = on;
    if (!on) {
        resignFirstResponder();
    }
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    inset_ = inset;
    relayout();
}

void TextView::relayout() {
    const double width = std::max(1.0, bounds().width() - inset_.left - inset_.right);
    const QString shown = secure_ ? QString(text_.size(), QChar(0x25CF)) : text_;
    block_ =
        std::make_unique<TextBlock>(shown, font_, width, 0, LineBreakMode::WordWrap, alignment_);
    const double textHeight = std::max(block_->size().height(), font_.lineHeight());
    setContentSize(QSizeF(bounds().width(), textHeight + inset_.top + inset_.bottom));
    setNeedsDisplay();
}

QSizeF TextView::sizeThatFits(const QSizeF& size) const {
    const double width = std::max(1.0, size.width() - inset_.left - inset_.right);
    const TextBlock block(text_, font_, width, 0, LineBreakMode::WordWrap);
    return QSizeF(size.width(),
                  std::max(block.size().height(), font_.lineHeight()) + inset_.top + inset_.bottom);
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (!editable_ ||
        (textDelegate_ != nullptr && !textDelegate_->textViewShouldBeginEditing(*this))) {
        return false;
    }
    if (!View::becomeFirstResponder()) {
        return false;
    }
    Keyboard::instance().inputDidBecomeFirstResponder(keyboardType_);
    if (textDelegate_ != nullptr) {
        textDelegate_->textViewDidBeginEditing(*this);
    }
    setNeedsDisplay();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (textDelegate_ != nullptr && !textDelegate_->textViewShouldEndEditing(*this)) {
        return false;
    }
    View::resignFirstResponder();
    Keyboard::instance().inputDidResignFirstResponder();
    if (textDelegate_ != nullptr) {
        textDelegate_->textViewDidEndEditing(*this);
    }
    setNeedsDisplay();
    return true;
}

void TextView::replace(int location, int length, const QString& replacement) {
    if (!editable_) {
        return;
    }
    if (textDelegate_ != nullptr &&
        !textDelegate_->shouldChangeText(*this, location, length, replacement)) {
        return;
    }
    auto keep = shared_from_this();
    text_.replace(location, length, replacement);
    relayout();
    // Keep the end of the text in view.
    setContentOffset(clampedOffset(QPointF(0, contentSize().height() - bounds().height())));
    if (textDelegate_ != nullptr) {
        textDelegate_->textViewDidChange(*this);
    }
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidChange), this);
}

void TextView::insertText(const QString& text) {
    if (!text.isEmpty()) {
        replace(int(text_.size()), 0, text);
    }
}

void TextView::deleteBackward() {
    if (text_.isEmpty()) {
        return;
    }
    const int n = text_.size() >= 2 && text_.back().isLowSurrogate() ? 2 : 1;
    replace(int(text_.size()) - n, n, QString());
}

void TextView::returnKeyPressed() {
    insertText(QStringLiteral("\n"));
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (block_ && block_->width() != std::max(1.0, bounds().width() - inset_.left - inset_.right)) {
        relayout();
    }
}

void TextView::draw(QPainter& painter, const QRectF&) {
    const QPointF origin(inset_.left, inset_.top);
    if (text_.isEmpty()) {
        if (!placeholder_.isEmpty()) {
            const TextBlock placeholder(placeholder_, font_,
                                        bounds().width() - inset_.left - inset_.right, 0,
                                        LineBreakMode::WordWrap, alignment_);
            placeholder.draw(painter, origin, placeholderColor_);
        }
    } else if (block_) {
        block_->draw(painter, origin, textColor_);
    }
    if (isFirstResponder() && block_) {
        // The caret after the last character (a final line break opens an
        // empty last line).
        const int last = std::max(0, block_->lineCount() - 1);
        const double y = inset_.top + font_.lineHeight() * last;
        const double x =
            inset_.left +
            TextBlock(block_->lineText(last), font_, 0, 1, LineBreakMode::Clip).size().width();
        painter.fillRect(QRectF(x, y, 2, font_.lineHeight()), QColor(0, 122, 255));
    }
}

}  // namespace platform
