#include "Platform/Input/Keyboard.h"

#include <QVariantMap>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/TextInput.h"
#include "Platform/Views/View.h"

namespace platform {

Keyboard& Keyboard::instance() {
    static Keyboard keyboard;
    return keyboard;
}

double Keyboard::height() const {
    // The Chinese keyboard with its candidate bar; the number pads are lower.
    switch (type_) {
        case KeyboardType::NumberPad:
        case KeyboardType::PhonePad:
        case KeyboardType::DecimalPad:
            return 216;
        default:
            return 252;
    }
}

QRectF Keyboard::frame() const {
    const QSizeF screen = Screen::size();
    const double h = height();
    return QRectF(0, visible_ ? screen.height() - h : screen.height(), screen.width(), h);
}

void Keyboard::inputDidBecomeFirstResponder(KeyboardType type) {
    MainQueue::instance().cancel(pendingHide_);
    pendingHide_ = 0;
    const bool changed = type != type_;
    type_ = type;
    if (!visible_ || changed) {
        announce(true);
    }
}

void Keyboard::inputDidResignFirstResponder() {
    // Another input may take the focus right away: decide at the next turn.
    MainQueue::instance().cancel(pendingHide_);
    pendingHide_ = MainQueue::instance().post([this] {
        pendingHide_ = 0;
        if (visible_ && dynamic_cast<TextInput*>(View::firstResponder()) == nullptr) {
            announce(false);
        }
    });
}

void Keyboard::announce(bool show) {
    const QRectF begin = frame();
    visible_ = show;
    const QRectF end = frame();
    QVariantMap info;
    info.insert(QString::fromLatin1(kFrameBeginKey),
                show && begin == end
                    ? QRectF(begin.x(), Screen::size().height(), begin.width(), begin.height())
                    : begin);
    info.insert(QString::fromLatin1(kFrameEndKey), end);
    info.insert(QString::fromLatin1(kDurationKey), kAnimationDuration);
    info.insert(QString::fromLatin1(kCurveKey), unsigned(AnimationOptionCurveEaseInOut));
    auto& center = NotificationCenter::defaultCenter();
    center.post(QString::fromLatin1(kWillChangeFrame), this, info);
    center.post(QString::fromLatin1(show ? kWillShow : kWillHide), this, info);
    MainQueue::instance().postAfter(kAnimationDuration, [info, show] {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(show ? kDidShow : kDidHide),
                                                 &Keyboard::instance(), info);
    });
}

}  // namespace platform
