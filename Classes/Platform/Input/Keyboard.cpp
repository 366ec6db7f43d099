/*
 * Tracks the on-screen keyboard's visibility, type and return key, and announces every move it
 * makes. Text inputs report focus changes through inputDidBecomeFirstResponder and
 * inputDidResignFirstResponder. A resign only schedules a hide for the next main-queue turn, so a
 * focus move between inputs can cancel it. announce computes the frames before and after the move
 * and posts the will-change-frame and will-show/will-hide notifications at once. It passes the
 * same transition to KeyboardManager, then posts did-show/did-hide after kAnimationDuration.
 * KeyboardTransition reads those userInfo entries back into a struct for observers.
 */
#include "Platform/Input/Keyboard.h"

#include <QVariantMap>

#include <algorithm>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/TextInput.h"
#include "Platform/Views/View.h"

namespace platform {

KeyboardTransition KeyboardTransition::from(const Notification& notification) {
    const QVariantMap& info = notification.userInfo;
    KeyboardTransition t;
    t.beginFrame = info.value(QString::fromLatin1(Keyboard::kFrameBeginKey)).toRectF();
    t.endFrame = info.value(QString::fromLatin1(Keyboard::kFrameEndKey)).toRectF();
    t.duration = info.value(QString::fromLatin1(Keyboard::kDurationKey)).toDouble();
    // A missing curve reads as 0, and the mask drops any bits other than the curve bits.
    t.curve =
        info.value(QString::fromLatin1(Keyboard::kCurveKey), 0u).toUInt() & kAnimationCurveMask;
    return t;
}

bool KeyboardTransition::isShowing() const {
    // A hidden keyboard's frame has its top at the screen height (see frame()), so it does not
    // count as showing.
    return !endFrame.isEmpty() && endFrame.top() < Screen::size().height();
}

double KeyboardTransition::visibleHeight() const {
    // Example: screen height 667 and a 252-high keyboard up gives an end top of 415 and a visible
    // height of 252.
    return isShowing() ? Screen::size().height() - endFrame.top() : 0;
}

double KeyboardTransition::overlap(const View& view) const {
    if (!isShowing()) {
        return 0;
    }
    const QRectF inWindow = view.convertRectTo(view.bounds(), nullptr);
    // Example: a view whose bottom is at 500 with a keyboard top of 415 overlaps by 85. A view
    // ending above 415 gives a negative difference, which is clamped to 0.
    return std::max(0.0, inWindow.bottom() - endFrame.top());
}

void Keyboard::observe(const Lifetime& owner,
                       std::function<void(const KeyboardTransition&)> handler) {
    NotificationCenter::defaultCenter().addObserver(
        owner, QString::fromLatin1(kWillChangeFrame),
        [handler = std::move(handler)](const Notification& n) {
            handler(KeyboardTransition::from(n));
        });
}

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
    // The hidden frame keeps the same size and sits just below the screen, so a show or hide is a
    // purely vertical move.
    return QRectF(0, visible_ ? screen.height() - h : screen.height(), screen.width(), h);
}

void Keyboard::inputDidBecomeFirstResponder(KeyboardType type, ReturnKeyType returnKey) {
    returnKeyType_ = returnKey;
    // Cancelling a hide that is still pending keeps the keyboard up when the focus moves straight
    // from one input to another.
    MainQueue::instance().cancel(pendingHide_);
    pendingHide_ = 0;
    const bool changed = type != type_;
    type_ = type;
    // A type change can change the height (216 or 252), so it is announced like a show. Otherwise
    // the keyboard stays put and only the focused input's position is re-checked.
    if (!visible_ || changed) {
        announce(true);
    } else {
        KeyboardManager::instance().focusDidMove();
    }
}

void Keyboard::inputDidResignFirstResponder() {
    // Another input may take the focus right away: decide at the next turn.
    MainQueue::instance().cancel(pendingHide_);
    pendingHide_ = MainQueue::instance().post([this] {
        pendingHide_ = 0;
        // This runs a turn later, so it checks again that no text input has taken the focus
        // meanwhile.
        if (visible_ && dynamic_cast<TextInput*>(View::firstResponder()) == nullptr) {
            announce(false);
        }
    });
}

void Keyboard::announce(bool show) {
    // The begin frame must be read before visible_ flips, because frame() depends on it.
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
    // The manager gets the same begin frame that was posted in userInfo.
    KeyboardManager::instance().keyboardWillMove(
        KeyboardTransition{info.value(QString::fromLatin1(kFrameBeginKey)).toRectF(), end,
                           kAnimationDuration, AnimationOptionCurveEaseInOut});
    // info is captured by value, so the did-notification carries the same frames as the
    // will-notifications.
    MainQueue::instance().postAfter(kAnimationDuration, [info, show] {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(show ? kDidShow : kDidHide),
                                                 &Keyboard::instance(), info);
    });
}

}  // namespace platform
