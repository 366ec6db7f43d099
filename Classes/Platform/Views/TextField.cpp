/*
 * Implements a one-line editable field on top of Control and TextInput. Style setters store a
 * value and ask for a redraw or a relayout. Edits reach the field through TextInput's
 * replaceCharacters hook, which asks the delegate, applies the change, scrolls and reports it.
 * becomeFirstResponder and resignFirstResponder open and close an editing session, telling the
 * keyboard, the delegate, the control targets and the notification center, in that order. While
 * editing, each geometry query builds a fresh one-line TextBlock of composedText() with no width
 * limit, and editingTextX and scroll_ place it inside textRect(); drawing, caret placement and tap
 * hit-testing all share that placement.
 */
#include "Platform/Views/TextField.h"

#include <QPainter>

#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/Touch.h"
#include "Platform/Views/TextFieldDelegate.h"

#include <algorithm>

namespace platform {

TextField::TextField() {
    // Only this constructor centers the content vertically; the frame constructor keeps Control's
    // default.
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

TextField::TextField(const QRectF& frame) : Control(frame) {}

TextField::~TextField() {
    // Gone while it held the focus: the keyboard goes down unless another
    // input takes it.
    if (Keyboard::instance().isVisible()) {
        Keyboard::instance().inputDidResignFirstResponder();
    }
}

// storeText puts the caret at the end and drops marked text. Resetting scroll_ lets scrollToCaret
// work from zero. No delegate call, action or notification is sent.
void TextField::setText(const QString& text) {
    storeText(text);
    scroll_ = 0;
    editingStateDidChange();
}

void TextField::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const QColor& color) {
    placeholderColor_ = color;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const QColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    // White is applied only when no background has been set, so an explicit background colour is
    // kept.
    if (style == BorderStyle::RoundedRect && !backgroundColor().isValid()) {
        setBackgroundColor(Qt::white);
    }
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool on) {
    secure_ = on;
    setNeedsDisplay();
}

// The old view leaves the hierarchy before it is replaced. The relayout pins the new view to the
// left edge, and textRect() then starts at that view's right edge.
void TextField::setLeftView(View::Ptr view) {
    if (leftView_) {
        leftView_->removeFromSuperview();
    }
    leftView_ = std::move(view);
    if (leftView_) {
        addSubview(leftView_);
    }
    setNeedsLayout();
}

void TextField::setRightView(View::Ptr view) {
    if (rightView_) {
        rightView_->removeFromSuperview();
    }
    rightView_ = std::move(view);
    if (rightView_) {
        addSubview(rightView_);
    }
    setNeedsLayout();
}

QString TextField::displayText() const {
    // One dot per UTF-16 unit, so a surrogate pair shows as two dots.
    return secure_ ? QString(text().size(), QChar(0x25CF)) : text();
}

QRectF TextField::textRect() const {
    QRectF r = bounds();
    // A 7-point inset applies on both sides unless the field is borderless. A side view replaces
    // that side's inset with its own frame edge, as set by layoutSubviews.
    const double pad = borderStyle_ == BorderStyle::None ? 0 : 7;
    r.adjust(pad, 0, -pad, 0);
    if (leftView_) {
        r.setLeft(leftView_->frame().right());
    }
    if (rightView_) {
        r.setRight(rightView_->frame().left());
    }
    return r;
}

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    // The delegate can veto before the responder chain changes, so a refused begin leaves no
    // trace.
    if (!canBecomeFirstResponder() ||
        (delegate_ != nullptr && !delegate_->textFieldShouldBeginEditing(*this))) {
        return false;
    }
    if (!View::becomeFirstResponder()) {
        return false;
    }
    // Holds a strong reference so the field outlives this call even if a delegate or action target
    // releases it.
    auto keep = shared_from_this();
    if (clearsOnBeginEditing_) {
        storeText(QString());
    }
    // Moving to the end also commits any marked text and triggers scrollToCaret through select.
    moveCaret(CaretMove::DocumentEnd);
    Keyboard::instance().inputDidBecomeFirstResponder(keyboardType_, returnKeyType_);
    if (delegate_ != nullptr) {
        delegate_->textFieldDidBeginEditing(*this);
    }
    sendActions(ControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidBeginEditing), this);
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (delegate_ != nullptr && !delegate_->textFieldShouldEndEditing(*this)) {
        return false;
    }
    auto keep = shared_from_this();
    // Composed input is committed through insertText, so it still passes acceptedText and
    // shouldChangeCharacters, before the session ends.
    if (hasMarkedText()) {
        unmarkText();
    }
    View::resignFirstResponder();
    Keyboard::instance().inputDidResignFirstResponder();
    if (delegate_ != nullptr) {
        delegate_->textFieldDidEndEditing(*this);
    }
    sendActions(ControlEventEditingDidEnd);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidEndEditing), this);
    setNeedsDisplay();
    return true;
}

void TextField::endTracking(const Touch* touch) {
    if (touch == nullptr || !isTouchInside()) {
        return;
    }
    // The first tap only starts editing, leaving the caret at the end. Later taps place the caret.
    if (!isFirstResponder()) {
        becomeFirstResponder();
        return;
    }
    // Built the same way as in drawEditing (width 0, one line, Clip), so hit-testing matches the
    // drawn glyphs. y is 0 because there is only one line.
    const TextBlock block(composedText(), font_, 0, 1, LineBreakMode::Clip);
    const QPointF at = touch->locationInView(this);
    const int position = block.positionAt(QPointF(at.x() - editingTextX(block.size().width()), 0));
    unmarkText();  // a tap commits what is being composed
    setSelectedRange(TextRange{position, 0});
}

QString TextField::acceptedText(const QString& text) const {
    // Newlines are always stripped. On DecimalPad, "12a.3" becomes "12.3"; on NumberPad it becomes
    // "123". isDigit also accepts non-ASCII decimal digits.
    const QString typed = QString(text).remove(QLatin1Char('\n'));
    QString allowed;
    for (const QChar c : typed) {
        switch (keyboardType_) {
            case KeyboardType::NumberPad:
                if (c.isDigit()) {
                    allowed += c;
                }
                break;
            case KeyboardType::DecimalPad:
                if (c.isDigit() || c == QLatin1Char('.')) {
                    allowed += c;
                }
                break;
            case KeyboardType::PhonePad:
                if (c.isDigit() || QStringLiteral("+*#").contains(c)) {
                    allowed += c;
                }
                break;
            default:
                allowed += c;
        }
    }
    return allowed;
}

bool TextField::replaceCharacters(TextRange range, const QString& replacement) {
    // Returning false makes insertText redraw, which matters because it has already cleared the
    // marked text.
    if (!isEnabled()) {
        return false;
    }
    if (delegate_ != nullptr &&
        !delegate_->shouldChangeCharacters(*this, range.location, range.length, replacement)) {
        return false;
    }
    auto keep = shared_from_this();
    applyReplacement(range, replacement);
    editingStateDidChange();
    sendActions(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidChange), this);
    return true;
}

void TextField::editingStateDidChange() {
    scrollToCaret();
    setNeedsDisplay();
}

double TextField::editingTextX(double textWidth) const {
    const QRectF area = textRect();
    // When the text plus the 2-point caret overflows the area, alignment is ignored and the text
    // starts at the left edge shifted by scroll_. Example: area x 10, width 100, text 80 wide,
    // Right alignment gives 10 + 100 - 80 - 2 = 28.
    if (textWidth + 2 > area.width()) {
        return area.x() - scroll_;
    }
    switch (alignment_) {
        case TextAlignment::Center:
            return area.x() + (area.width() - textWidth) / 2;
        case TextAlignment::Right:
            return area.right() - textWidth - 2;
        default:
            return area.x();
    }
}

void TextField::scrollToCaret() {
    const QRectF area = textRect();
    const TextBlock block(composedText(), font_, 0, 1, LineBreakMode::Clip);
    const double width = block.size().width();
    // Text that fits, or an area narrower than 4 points, never scrolls.
    if (width + 2 <= area.width() || area.width() < 4) {
        scroll_ = 0;
        return;
    }
    // Keep the caret (2 points wide) inside the text area, moving no more
    // than needed, and never leave empty room after the end.
    const double caret = block.caretPoint(composedCaret()).x();
    // Example: area width 100, text width 300, caret x 150, scroll_ 0. The first clamp to [52,
    // 150] gives 52. The second clamp to [0, 202] keeps 52, so the caret is drawn at 98 and its
    // 2-point width ends exactly at 100.
    scroll_ = std::clamp(scroll_, caret + 2 - area.width(), caret);
    scroll_ = std::clamp(scroll_, 0.0, width + 2 - area.width());
}

QRectF TextField::caretRect(int position) const {
    const QRectF area = textRect();
    const TextBlock block(composedText(), font_, 0, 1, LineBreakMode::Clip);
    // Centers one font line height in the text area, using the same top as draw.
    const double top = area.y() + (area.height() - font_.lineHeight()) / 2;
    const double x = editingTextX(block.size().width()) +
                     block.caretPoint(position < 0 ? composedCaret() : position).x();
    return QRectF(x, top, 2, font_.lineHeight());
}

void TextField::returnKeyPressed() {
    auto keep = shared_from_this();
    // With no delegate the action is always sent. The field does not resign first responder here.
    if (delegate_ == nullptr || delegate_->textFieldShouldReturn(*this)) {
        sendActions(ControlEventEditingDidEndOnExit);
    }
}

void TextField::clear() {
    // setText skips shouldChangeCharacters and kTextDidChange, so a clear reports only the
    // EditingChanged action.
    if (delegate_ == nullptr || delegate_->textFieldShouldClear(*this)) {
        setText(QString());
        sendActions(ControlEventEditingChanged);
    }
}

// Side views keep their own size, are centered vertically, and sit flush with the bounds' edges,
// outside the border padding.
void TextField::layoutSubviews() {
    const QRectF b = bounds();
    if (leftView_) {
        const QSizeF s = leftView_->bounds().size();
        leftView_->setFrame(QRectF(0, (b.height() - s.height()) / 2, s.width(), s.height()));
    }
    if (rightView_) {
        const QSizeF s = rightView_->bounds().size();
        rightView_->setFrame(
            QRectF(b.width() - s.width(), (b.height() - s.height()) / 2, s.width(), s.height()));
    }
}

void TextField::draw(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    switch (borderStyle_) {
        case BorderStyle::Line:
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            // The half-point inset puts the 1-point stroke inside the bounds rather than half
            // outside.
            painter.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case BorderStyle::Bezel:
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        case BorderStyle::RoundedRect:
            painter.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 0.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(b.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
            break;
        case BorderStyle::None:
            break;
    }
    const QRectF area = textRect();
    const double top = area.y() + (area.height() - font_.lineHeight()) / 2;
    painter.save();
    // Clipping keeps scrolled text, the selection and the caret off the padding and the side
    // views.
    painter.setClipRect(area, Qt::IntersectClip);
    if (isFirstResponder()) {
        drawEditing(painter, area, top);
    } else {
        const bool empty = text().isEmpty();
        // When not editing, an empty text shows the placeholder. Both are fitted to the area's
        // width, so overflow ends in an ellipsis and alignment applies.
        const TextBlock block(empty ? placeholder_ : displayText(), font_, area.width(), 1,
                              LineBreakMode::TruncatingTail, alignment_);
        block.draw(painter, QPointF(area.x(), top), empty ? placeholderColor_ : textColor_);
    }
    painter.restore();
}

// Layers from bottom to top are: the placeholder (only when the composed text is empty), the
// selection fill, the text, a 1-point underline 1.5 points above each marked line's bottom, and
// the caret. While marking, composedSelection is empty, so the caret shows after the marked text.
void TextField::drawEditing(QPainter& painter, const QRectF& area, double top) {
    const QString shown = composedText();
    if (shown.isEmpty()) {
        const TextBlock placeholder(placeholder_, font_, area.width(), 1,
                                    LineBreakMode::TruncatingTail, alignment_);
        placeholder.draw(painter, QPointF(area.x(), top), placeholderColor_);
    }
    const TextBlock block(shown, font_, 0, 1, LineBreakMode::Clip);
    const QPointF origin(editingTextX(block.size().width()), top);
    const TextRange selection = composedSelection();
    for (const QRectF& r : block.rangeRects(selection.location, selection.end())) {
        painter.fillRect(r.translated(origin), QColor(0, 122, 255, 60));
    }
    block.draw(painter, origin, textColor_);
    const TextRange marked = composedMarkedRange();
    for (const QRectF& r : block.rangeRects(marked.location, marked.end())) {
        const QRectF at = r.translated(origin);
        painter.fillRect(QRectF(at.left(), at.bottom() - 1.5, at.width(), 1), textColor_);
    }
    if (selection.isEmpty()) {
        const double x = origin.x() + block.caretPoint(composedCaret()).x();
        painter.fillRect(QRectF(x, top, 2, font_.lineHeight()), QColor(0, 122, 255));
    }
}

}  // namespace platform
