/*
 * Turns the shared editing state of TextInput into a scrolling, wrapping text view. Every edit
 * runs through replaceCharacters(), which checks editability and the delegate, applies the change,
 * and then relays out, scrolls to the caret and reports. relayout() rebuilds the TextBlock from
 * composedText() and sizes the content to it. Because block_ is drawn at the inset origin,
 * positions from taps and caret geometry are offset by the insets. First-responder changes go
 * through the base View slot, the delegate's veto calls and the shared Keyboard.
 */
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

// relayout() runs here so that block_ exists right after construction; caretRect() and tapped()
// read it.
void TextView::setup() {
    setBackgroundColor(Qt::white);
    // The static_cast holds because the recognizer is only ever added to this view, just below.
    tap_ = TapGestureRecognizer::make([](GestureRecognizer& g) {
        if (auto* self = static_cast<TextView*>(g.view())) {
            self->tapped(g.locationInView(self));
        }
    });
    // Without this, taps recognized here would cancel the touches the scroll view itself gets.
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);
    relayout();
}

void TextView::setDelegate(TextViewDelegate* delegate) {
    textDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// Goes through storeText(), so the delegate is not asked and no change is reported. The caret goes
// to the end, but nothing scrolls to it.
void TextView::setText(const QString& text) {
    storeText(text);
    relayout();
}

void TextView::setSecureTextEntry(bool on) {
    secure_ = on;
    relayout();
}

// The first tap only focuses the view and leaves the caret where it was; later taps move it.
void TextView::tapped(const QPointF& at) {
    if (!isFirstResponder()) {
        becomeFirstResponder();
        return;
    }
    if (block_) {
        // The tap point is shifted by the insets because block_ is laid out at (inset_.left,
        // inset_.top).
        const int position = block_->positionAt(QPointF(at.x() - inset_.left, at.y() - inset_.top));
        unmarkText();  // a tap commits what is being composed
        setSelectedRange(TextRange{position, 0});
    }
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

// If the delegate vetoes ending editing, the view stays first responder even though it is no
// longer editable.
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

// The width is at least 1: if the insets sum to 16 and the bounds are 10 wide, the block is laid
// out 1 unit wide instead of -6. The content is at least one line tall, so an empty text still has
// room for the caret.
void TextView::relayout() {
    const double width = std::max(1.0, bounds().width() - inset_.left - inset_.right);
    block_ = std::make_unique<TextBlock>(composedText(), font_, width, 0, LineBreakMode::WordWrap,
                                         alignment_);
    const double textHeight = std::max(block_->size().height(), font_.lineHeight());
    setContentSize(QSizeF(bounds().width(), textHeight + inset_.top + inset_.bottom));
    setNeedsDisplay();
}

// Measures text() without the composing text or the alignment, so while composing it can differ
// from the live layout.
QSizeF TextView::sizeThatFits(const QSizeF& size) const {
    const double width = std::max(1.0, size.width() - inset_.left - inset_.right);
    const TextBlock block(text(), font_, width, 0, LineBreakMode::WordWrap);
    return QSizeF(size.width(),
                  std::max(block.size().height(), font_.lineHeight()) + inset_.top + inset_.bottom);
}

// Editability and the delegate's veto are checked before the base call, because the base call may
// already make another view resign.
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
    Keyboard::instance().inputDidBecomeFirstResponder(keyboardType_, returnKeyType_);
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
    // Commits the composing text before focus leaves, so text the input method was composing is
    // not dropped.
    if (hasMarkedText()) {
        unmarkText();
    }
    View::resignFirstResponder();
    Keyboard::instance().inputDidResignFirstResponder();
    if (textDelegate_ != nullptr) {
        textDelegate_->textViewDidEndEditing(*this);
    }
    setNeedsDisplay();
    return true;
}

bool TextView::replaceCharacters(TextRange range, const QString& replacement) {
    if (!editable_) {
        return false;
    }
    if (textDelegate_ != nullptr &&
        !textDelegate_->shouldChangeText(*this, range.location, range.length, replacement)) {
        return false;
    }
    // Holds a shared reference while the delegate and notification observers run, so one that
    // removes the view cannot destroy it mid-call. The view must be owned by a shared_ptr.
    auto keep = shared_from_this();
    applyReplacement(range, replacement);
    editingStateDidChange();
    if (textDelegate_ != nullptr) {
        textDelegate_->textViewDidChange(*this);
    }
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidChange), this);
    return true;
}

void TextView::editingStateDidChange() {
    relayout();
    scrollToCaret();
}

QRectF TextView::caretRect() const {
    const QPointF at = block_ ? block_->caretPoint(composedCaret()) : QPointF();
    return QRectF(inset_.left + at.x(), inset_.top + at.y(), 2, font_.lineHeight());
}

void TextView::scrollToCaret() {
    // Widened by the insets so the margin shows around the caret. The bottom is checked first and
    // the top last, so when the view is shorter than the caret, the caret's top wins.
    const QRectF caret = caretRect().adjusted(0, -inset_.top, 0, inset_.bottom);
    QPointF offset = contentOffset();
    if (caret.bottom() > offset.y() + bounds().height()) {
        offset.setY(caret.bottom() - bounds().height());
    }
    if (caret.top() < offset.y()) {
        offset.setY(caret.top());
    }
    setContentOffset(clampedOffset(offset));
}

int TextView::positionOnOtherLine(int position, int lines) const {
    if (!block_ || hasMarkedText()) {
        return TextInput::positionOnOtherLine(position, lines);
    }
    const QPointF at = block_->caretPoint(position);
    const double y = at.y() + block_->lineHeight() * (lines + 0.5);
    if (y < 0) {
        return 0;
    }
    if (y > block_->lineHeight() * block_->lineCount()) {
        return int(text().size());
    }
    return block_->positionAt(QPointF(at.x(), y));
}

// Otherwise "\n" goes through insertText() and so through the delegate like any typed text.
void TextView::returnKeyPressed() {
    if (enablesReturnKey_ && text().isEmpty()) {
        return;
    }
    insertText(QStringLiteral("\n"));
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A width change rewraps the text; without it, lines would keep the old width after a resize.
    if (block_ && block_->width() != std::max(1.0, bounds().width() - inset_.left - inset_.right)) {
        relayout();
    }
    // Grown taller, the view shows as much of its text as fits again.
    const QPointF offset = clampedOffset(contentOffset());
    if (offset != contentOffset()) {
        setContentOffset(offset);
    }
}

void TextView::draw(QPainter& painter, const QRectF&) {
    const QPointF origin(inset_.left, inset_.top);
    // Composing text counts, so the placeholder disappears as soon as the input method starts
    // composing.
    if (composedText().isEmpty()) {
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
        drawEditing(painter, origin);
    }
}

// A non-empty selection is drawn alone: no caret and no composing underline. Multiply keeps the
// glyphs visible under the tint. Otherwise the composing range is underlined 1.5 units above each
// rect's bottom and the caret is drawn on top.
void TextView::drawEditing(QPainter& painter, const QPointF& origin) {
    const TextRange selection = composedSelection();
    if (!selection.isEmpty()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        for (const QRectF& r : block_->rangeRects(selection.location, selection.end())) {
            painter.fillRect(r.translated(origin), QColor(0xB4, 0xD5, 0xFE));
        }
        painter.restore();
        return;
    }
    const TextRange marked = composedMarkedRange();
    for (const QRectF& r : block_->rangeRects(marked.location, marked.end())) {
        const QRectF at = r.translated(origin);
        painter.fillRect(QRectF(at.left(), at.bottom() - 1.5, at.width(), 1), textColor_);
    }
    painter.fillRect(caretRect(), QColor(0, 122, 255));
}

}  // namespace platform
