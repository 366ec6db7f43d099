/*
 * Builds a toast box, sizes it against the host's bounds and adds it to the host. It then runs a
 * fixed sequence: fade-in, a one-shot timer of the toast's duration, fade-out, removal. Each
 * step's closure holds the toast weakly, so a toast that is already gone ends the sequence.
 * hiding_ lets hide() run only once, whether the timer or a tap starts it, and it stops a late
 * fade-in from arming the timer.
 */
#include "UIExtensions/UIView/ToastView.h"

#include <algorithm>

#include "Platform/Views/Font.h"
#include "Platform/Views/TextBlock.h"

using platform::View;

namespace {

platform::Font toastFont() {
    return platform::Font::systemFont(ToastView::kFontSize);
}

}  // namespace

ToastView::ToastView(const QString& text) : label_(View::make<platform::Label>()) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.8f));
    setCornerRadius(10);
    setShadowColor(Qt::black);
    setShadowOpacity(0.8f);
    setShadowRadius(6);
    setShadowOffset(QSizeF(4, 4));
    // Starts invisible, so fadeIn() fades up from nothing.
    setAlpha(0);

    label_->setFont(toastFont());
    label_->setTextColor(Qt::white);
    label_->setBackgroundColor(QColor());
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(platform::LineBreakMode::WordWrap);
    label_->setText(text);
    addSubview(label_);
}

ToastView::~ToastView() {
    if (timer_) {
        timer_->invalidate();
    }
}

QRectF ToastView::frameFor(const QString& text, const QSizeF& hostSize, Position position) {
    // Worked example with a 320 x 480 host at the bottom: the text may use at most 256 x 384. Text
    // measuring 300 x 20 clamps to 256 x 20, the box becomes 276 x 40, centerY = 480 - 20 - 10 =
    // 450, and the frame is (22, 430, 276, 40). At the top, centerY = 30 and y = 10; in the
    // centre, y = 220.
    const QSizeF maxText(hostSize.width() * kMaxFraction, hostSize.height() * kMaxFraction);
    const QSizeF measured =
        platform::TextBlock::measure(text, toastFont(), maxText, platform::LineBreakMode::WordWrap);
    // No text measures as nothing at all: the box is then just its padding.
    const QSizeF textSize(std::clamp(measured.width(), 0.0, maxText.width()),
                          std::clamp(measured.height(), 0.0, maxText.height()));
    const QSizeF box(textSize.width() + 2 * kPadding, textSize.height() + 2 * kPadding);
    double centerY = hostSize.height() / 2;
    switch (position) {
        case Position::Top:
            centerY = box.height() / 2 + kPadding;
            break;
        case Position::Center:
            break;
        case Position::Bottom:
            centerY = hostSize.height() - box.height() / 2 - kPadding;
            break;
    }
    return QRectF(hostSize.width() / 2 - box.width() / 2, centerY - box.height() / 2, box.width(),
                  box.height());
}

std::shared_ptr<ToastView> ToastView::makeToast(View& host, const QString& text, double duration,
                                                Position position) {
    auto toast = View::make<ToastView>(text);
    toast->duration_ = duration;
    const QRectF frame = frameFor(text, host.bounds().size(), position);
    toast->setFrame(frame);
    // The label fills the box less the padding on each side, which matches the padding frameFor
    // added around the text.
    toast->label_->setFrame(
        QRectF(kPadding, kPadding, frame.width() - 2 * kPadding, frame.height() - 2 * kPadding));
    host.addSubview(toast);
    toast->fadeIn();
    return toast;
}

void ToastView::fadeIn() {
    std::weak_ptr<ToastView> weak = std::static_pointer_cast<ToastView>(self());
    View::animate(
        kFadeDuration, 0,
        platform::AnimationOptionCurveEaseOut | platform::AnimationOptionAllowUserInteraction,
        [weak] {
            if (auto toast = weak.lock()) {
                toast->setAlpha(kShownOpacity);
            }
        },
        [weak](bool) {
            if (auto toast = weak.lock()) {
                toast->startTimer();
            }
        });
}

void ToastView::startTimer() {
    if (hiding_ || superview() == nullptr) {
        return;
    }
    std::weak_ptr<ToastView> weak = std::static_pointer_cast<ToastView>(self());
    // Non-repeating: it fires once, duration_ seconds after the fade-in ends, and asks the toast
    // to hide only if it still exists.
    timer_ = platform::Timer::scheduled(duration_, false, [weak](platform::Timer&) {
        if (auto toast = weak.lock()) {
            toast->hide();
        }
    });
}

void ToastView::hide() {
    if (hiding_) {
        return;
    }
    hiding_ = true;
    // Cancelling the pending timer means a tap ends the toast without leaving the timer armed.
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    std::weak_ptr<ToastView> weak = std::static_pointer_cast<ToastView>(self());
    View::animate(
        kFadeDuration, 0,
        platform::AnimationOptionCurveEaseIn | platform::AnimationOptionBeginFromCurrentState,
        [weak] {
            if (auto toast = weak.lock()) {
                toast->setAlpha(0);
            }
        },
        [weak](bool) {
            if (auto toast = weak.lock()) {
                // Removal happens even if the fade-out was cut short.
                toast->removeFromSuperview();
            }
        });
}

// Any touch that ends on the toast dismisses it early.
void ToastView::touchesEnded(const platform::Touches&) {
    hide();
}
