/*
 * Builds a fixed-position prompt bar with a centred white label and adds it to the key window's
 * overlays. It also measures text for callers choosing the bar's length. show() clamps the bar
 * into the overlay view's bounds before adding it. showFor() also schedules a removal tied to this
 * bar's lifetime.
 */
#include "UIExtensions/Dialog/UserDefinedAlert.h"

#include <algorithm>

#include "Core/Log.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/TextBlock.h"

namespace {

// No text measures as an empty size.
QRectF rectOf(const QSizeF& size) {
    // Negative measured sizes clamp to zero.
    return QRectF(0, 0, std::max(0.0, size.width()), std::max(0.0, size.height()));
}

}  // namespace

UserDefinedAlert::UserDefinedAlert() = default;

std::shared_ptr<UserDefinedAlert> UserDefinedAlert::initWithPrompt(const QString& text,
                                                                   double length) {
    auto bar = View::make<UserDefinedAlert>();
    // For length 200: x = 50 and width 220, with the label inset 10 points on each side.
    bar->setFrame(QRectF((300 - length) * 0.5, kTop, length + 20, kHeight));
    bar->setBackgroundColor(Qt::black);
    auto label = View::make<platform::Label>(QRectF(10, 0, length, kHeight));
    label->setBackgroundColor(QColor());
    label->setTextColor(Qt::white);
    label->setFont(platform::Font::systemFont(kFontSize));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(text);
    bar->addSubview(label);
    bar->label_ = label;
    return bar;
}

void UserDefinedAlert::show() {
    platform::KeyWindow* window = platform::KeyWindow::current();
    if (window == nullptr) {
        qCWarning(lcUi) << "prompt bar: no window to show on";
        return;
    }
    const QRectF screen = window->overlayView().bounds();
    QRectF frame = this->frame();
    // Only a frame that leaves the bounds is changed. With length 400 on a 375-wide window, the
    // width drops from 420 to 375 and x moves from −50 to 0. On a window shorter than 330 points
    // the bar moves up.
    if (!screen.contains(frame)) {
        frame.setWidth(std::min(frame.width(), screen.width()));
        frame.setHeight(std::min(frame.height(), screen.height()));
        frame.moveLeft(std::clamp(frame.left(), screen.left(), screen.right() - frame.width()));
        frame.moveTop(std::clamp(frame.top(), screen.top(), screen.bottom() - frame.height()));
        setFrame(frame);
        if (label_) {
            // The label is refitted to keep its 10-point insets; the max() covers bars narrower
            // than 20 points.
            label_->setFrame(QRectF(10, 0, std::max(0.0, frame.width() - 20), frame.height()));
        }
    }
    window->addOverlay(self());
}

void UserDefinedAlert::showFor(double seconds) {
    show();
    // The window holds the bar through the delay. boundTo drops the call if the bar is destroyed
    // first.
    platform::MainQueue::instance().postAfter(
        seconds, platform::boundTo(this, [this] { removeFromSuperview(); }));
}

QRectF UserDefinedAlert::getFrameByText(const QString& text, double fontSize, double widthLimit) {
    const platform::Font font = platform::Font::systemFont(fontSize);
    const QSizeF first = platform::TextBlock::measure(text, font, QSizeF(1000, 1000),
                                                      platform::LineBreakMode::WordWrap);
    // The first pass wraps in a 1000-point box. With widthLimit 250, a text measuring 320 wide is
    // measured again at most 200 wide, its tail truncated.
    if (first.width() > widthLimit) {
        const QSizeF second = platform::TextBlock::measure(text, font, QSizeF(200, 3000),
                                                           platform::LineBreakMode::TruncatingTail);
        return rectOf(second);
    }
    return rectOf(first);
}
