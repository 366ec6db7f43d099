#include "Platform/Views/TextField.h"

#include <QPainter>

#include "Platform/Core/NotificationCenter.h"
#include "Platform/Views/TextFieldDelegate.h"
#include "Platform/Input/Touch.h"

namespace platform {

TextField::TextField() {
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

void TextField::setText(const QString& text) {
    text_ = text;
    setNeedsDisplay();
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
    if (style == BorderStyle::RoundedRect && !backgroundColor().isValid()) {
        setBackgroundColor(Qt::white);
    }
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool on) {
    secure_ = on;
    setNeedsDisplay();
}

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
    return secure_ ? QString(text_.size(), QChar(0x25CF)) : text_;
}

QRectF TextField::textRect() const {
    QRectF r = bounds();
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
    if (!canBecomeFirstResponder() ||
        (delegate_ != nullptr && !delegate_->textFieldShouldBeginEditing(*this))) {
        return false;
    }
    if (!View::becomeFirstResponder()) {
        return false;
    }
    auto keep = shared_from_this();
    if (clearsOnBeginEditing_) {
        text_.clear();
    }
    Keyboard::instance().inputDidBecomeFirstResponder(keyboardType_);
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
    if (touch != nullptr && isTouchInside()) {
        becomeFirstResponder();
    }
}

QString TextField::accepted(const QString& typed) const {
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

void TextField::replace(int location, int length, const QString& replacement) {
    if (!isEnabled()) {
        return;
    }
    if (delegate_ != nullptr &&
        !delegate_->shouldChangeCharacters(*this, location, length, replacement)) {
        return;
    }
    auto keep = shared_from_this();
    text_.replace(location, length, replacement);
    setNeedsDisplay();
    sendActions(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kTextDidChange), this);
}

void TextField::insertText(const QString& text) {
    const QString typed = accepted(QString(text).remove(QLatin1Char('\n')));
    if (!typed.isEmpty()) {
        replace(int(text_.size()), 0, typed);
    }
}

void TextField::deleteBackward() {
    if (text_.isEmpty()) {
        return;
    }
    const int n = text_.size() >= 2 && text_.back().isLowSurrogate() ? 2 : 1;
    replace(int(text_.size()) - n, n, QString());
}

void TextField::returnKeyPressed() {
    auto keep = shared_from_this();
    if (delegate_ == nullptr || delegate_->textFieldShouldReturn(*this)) {
        sendActions(ControlEventEditingDidEndOnExit);
    }
}

void TextField::clear() {
    if (delegate_ == nullptr || delegate_->textFieldShouldClear(*this)) {
        setText(QString());
        sendActions(ControlEventEditingChanged);
    }
}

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
    const bool empty = text_.isEmpty();
    const QString shown = empty ? placeholder_ : displayText();
    TextBlock block(shown, font_, area.width(), 1, LineBreakMode::TruncatingTail, alignment_);
    const double top = area.y() + (area.height() - font_.lineHeight()) / 2;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    block.draw(painter, QPointF(area.x(), top), empty ? placeholderColor_ : textColor_);
    if (isFirstResponder()) {
        double x = area.x() + (empty ? 0 : block.size().width());
        if (alignment_ == TextAlignment::Center) {
            x = area.center().x() + (empty ? 0 : block.size().width() / 2);
        } else if (alignment_ == TextAlignment::Right) {
            x = area.right() - 1;
        }
        painter.fillRect(QRectF(x, top, 2, font_.lineHeight()), QColor(0, 122, 255));
    }
    painter.restore();
}

}  // namespace platform
