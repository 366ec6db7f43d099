/*
 * Builds and runs a centered modal alert. The constructor fixes the button order with cancel at 0,
 * and addButtonWithTitle() appends more titles. build() makes the box, the two labels and one
 * button per title on the first show, and layoutSubviews() sizes the box to its content and
 * centers it. show() adds the alert as an overlay of the key window and fades it in. A button tap
 * tells the delegate, then dismissWithClickedButtonIndex() fades the alert out, removes it and
 * reports the index again; visible_ lets each show and each dismissal happen only once per cycle.
 */
#include "Platform/Screens/AlertView.h"

#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Views/Label.h"
#include "Core/Log.h"

namespace platform {

namespace {

constexpr double kWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kFade = 0.2;
const QColor kButtonBlue(0, 122, 255);

}  // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : title_(title), message_(message), delegate_(delegate) {
    // A cancel title takes index 0 and the others follow from 1; without one, the others start at
    // 0 and cancelButtonIndex() stays -1.
    if (!cancelButtonTitle.isEmpty()) {
        cancelIndex_ = 0;
        titles_.append(cancelButtonTitle);
    }
    titles_ += otherButtonTitles;
}

AlertView::~AlertView() = default;

// Returns the new title's index. Buttons are made only in build(), so a title added after the
// first show gets no button.
int AlertView::addButtonWithTitle(const QString& title) {
    titles_.append(title);
    return int(titles_.size()) - 1;
}

QString AlertView::buttonTitleAtIndex(int index) const {
    // An index outside the titles gives an empty string.
    return index >= 0 && index < titles_.size() ? titles_[index] : QString();
}

void AlertView::build() {
    setBackgroundColor(QColor(0, 0, 0, 100));
    // The box starts 100 points tall; layoutSubviews() sets its real height.
    box_ = View::make(QRectF(0, 0, kWidth, 100));
    box_->setBackgroundColor(QColor(248, 248, 248));
    box_->setCornerRadius(8);
    box_->setClipsToBounds(true);
    addSubview(box_);
    titleLabel_ = View::make<Label>();
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setText(title_);
    messageLabel_ = View::make<Label>();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setText(message_);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    for (int i = 0; i < titles_.size(); ++i) {
        auto button = View::make<Button>();
        button->setTitle(titles_[i]);
        button->setTitleColor(kButtonBlue);
        button->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFont(17)
                                                        : Font::systemFont(17));
        button->setBorderWidth(0.5);
        button->setBorderColor(QColor(0, 0, 0, 40));
        // Each handler reports its own index i and holds the alert only weakly, so a tap after the
        // alert is gone does nothing.
        std::weak_ptr<View> weak = weak_from_this();
        button->addTarget(ControlEventTouchUpInside, [weak, i](Control&) {
            if (auto self = std::static_pointer_cast<AlertView>(weak.lock())) {
                self->buttonTapped(i);
            }
        });
        buttons_.push_back(button);
        box_->addSubview(button);
    }
}

void AlertView::layoutSubviews() {
    // Before build() there is nothing to lay out.
    if (!box_) {
        return;
    }
    // The labels span the box less 16 points on each side: 270 - 32 = 238 points.
    const double inner = kWidth - 32;
    double y = 20;
    // An empty title or message adds no height, though its label stays in the box with no frame
    // set.
    if (!title_.isEmpty()) {
        const double h = titleLabel_->sizeThatFits(QSizeF(inner, 1000)).height();
        titleLabel_->setFrame(QRectF(16, y, inner, h));
        y += h + 6;
    }
    if (!message_.isEmpty()) {
        const double h = messageLabel_->sizeThatFits(QSizeF(inner, 1000)).height();
        messageLabel_->setFrame(QRectF(16, y, inner, h));
        y += h;
    }
    // Adds 20 points below the text. A title 20 points high and a message 32 points high give y =
    // 20 + 20 + 6 + 32 + 20 = 98 before the buttons.
    y += 20;
    // Two buttons share a row; more are stacked.
    if (buttons_.size() == 2) {
        // Each of the two buttons takes half the width, 135 points; one button, or three or more,
        // take full 270-point rows.
        buttons_[0]->setFrame(QRectF(0, y, kWidth / 2, kButtonHeight));
        buttons_[1]->setFrame(QRectF(kWidth / 2, y, kWidth / 2, kButtonHeight));
        y += kButtonHeight;
    } else {
        for (const auto& button : buttons_) {
            button->setFrame(QRectF(0, y, kWidth, kButtonHeight));
            y += kButtonHeight;
        }
    }
    // The box's height becomes the total content height, and centering on the alert's own bounds
    // keeps the box in the middle of the overlay.
    box_->setBounds(QRectF(0, 0, kWidth, y));
    box_->setCenter(bounds().center());
}

void AlertView::show() {
    KeyWindow* window = KeyWindow::current();
    // Without a key window nothing is shown and visible_ stays false.
    if (!window) {
        qCWarning(lcUi) << "alert: no key window to show on";
        return;
    }
    if (visible_) {
        return;
    }
    if (!box_) {
        build();
    }
    setFrame(window->overlayView().bounds());
    // The flexible width and height let the alert stretch with the overlay it covers.
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    window->addOverlay(self());
    visible_ = true;
    // Alpha is set to 0 without animation first, so the fade always runs from fully clear to
    // opaque.
    View::performWithoutAnimation([this] { setAlpha(0); });
    View::animate(kFade, [this] { setAlpha(1); });
}

void AlertView::buttonTapped(int index) {
    auto keep = self();  // the overlay's reference goes during the dismissal
    if (delegate_) {
        delegate_->clickedButtonAtIndex(*this, index);
    }
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    // A dismiss of an alert that is not showing, including one made during a running fade-out,
    // returns at once, so the dismissed callback comes only once per show.
    if (!visible_) {
        return;
    }
    visible_ = false;
    // finish holds the alert weakly, so an alert destroyed before the fade ends is neither removed
    // nor reported.
    auto finish = [weak = weak_from_this(), index](bool) {
        auto self = std::static_pointer_cast<AlertView>(weak.lock());
        if (!self) {
            return;
        }
        auto keep = self->removeFromSuperview();
        if (self->delegate_) {
            self->delegate_->didDismissWithButtonIndex(*self, index);
        }
    };
    // Without animation, finish runs at once and alpha is left unchanged.
    if (animated) {
        View::animate(
            kFade, [this] { setAlpha(0); }, finish);
    } else {
        finish(true);
    }
}

}  // namespace platform
