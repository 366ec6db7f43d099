// The toolbar's modes: the four buttons of the bar, the arrow of voice mode,
// ending editing and burn-after-reading.
#include <numbers>

#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/Screen.h"
#include "UIExtensions/Dialog/JFAlertView.h"
#include "UIExtensions/ZDColorReverse.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"

using namespace platform;

void ChatInputToolbar::buttonTapped(Button& button) {
    // The selection flips before dispatch, so each handler receives the new state.
    button.setSelected(!button.isSelected());
    const bool selected = button.isSelected();
    switch (button.tag()) {
        case VoiceTag:
            voiceTapped(selected);
            break;
        case FaceTag:
            faceTapped(selected);
            break;
        case MoreTag:
            moreTapped(selected);
            break;
        case BurnTag:
            burnTapped(selected);
            break;
        default:
            break;
    }
}

// Animated: the text field and its frame show exactly when the arrow does not.
void ChatInputToolbar::showTextField(bool arrowShown) {
    View::animate(kSwitchDuration, 0, AnimationOptionNone, [this, arrowShown] {
        arrowButton_->setHidden(!arrowShown);
        inputTextView_->setHidden(arrowShown);
        placeholderView_->setHidden(arrowShown);
    });
}

void ChatInputToolbar::voiceTapped(bool selected) {
    // Voice mode hides the emoji button, drops the keyboard and shows the record panel below the
    // bar. Leaving voice mode brings the keyboard back.
    if (selected) {
        faceButton_->setSelected(false);
        faceButton_->setHidden(true);
        moreButton_->setSelected(false);
        inputTextView_->resignFirstResponder();
        willShowBottomView(recordView_);
    } else {
        inputTextView_->becomeFirstResponder();
        faceButton_->setHidden(false);
    }
    // The arrow shows exactly while the voice button is selected.
    showTextField(styleChangeButton_->isSelected());
}

void ChatInputToolbar::faceTapped(bool selected) {
    if (!selected) {
        inputTextView_->becomeFirstResponder();
        return;
    }
    moreButton_->setSelected(false);
    // Coming from voice mode, there is no keyboard to dismiss, but the hidden emoji button must
    // come back.
    if (styleChangeButton_->isSelected()) {
        styleChangeButton_->setSelected(false);
        faceButton_->setHidden(false);
    } else {
        inputTextView_->resignFirstResponder();
    }
    // The keyboard's departure is then handled by willShowKeyboardFromFrame, which keeps the emoji
    // panel's height.
    willShowBottomView(faceView_);
    showTextField(false);
}

void ChatInputToolbar::moreTapped(bool selected) {
    if (!selected) {
        // Deselecting more also clears voice mode and returns to the keyboard.
        styleChangeButton_->setSelected(false);
        inputTextView_->becomeFirstResponder();
        return;
    }
    faceButton_->setSelected(false);
    if (styleChangeButton_->isSelected()) {
        styleChangeButton_->setSelected(false);
        faceButton_->setHidden(false);
    } else {
        inputTextView_->resignFirstResponder();
    }
    willShowBottomView(moreView_);
    showTextField(false);
}

void ChatInputToolbar::burnTapped(bool selected) {
    if (!selected) {
        changeToBurnMode(false);
        return;
    }
    // Editing ends and any panel closes before the mode switch or the alert.
    endEditing(true);
    // Only the presence of the key is checked, so any stored value counts as an earlier
    // confirmation.
    if (UserDefaults::standard().contains(QString::fromLatin1(kBurnModeKey))) {
        changeToBurnMode(true);
        return;
    }
    showBurnRules();
}

void ChatInputToolbar::showBurnRules() {
    auto alert = JFAlertView::initWithTitle(QStringLiteral("阅后即焚模式"), QString(),
                                            QStringLiteral("取消"), QStringLiteral("确定"));
    alert->show();
    std::weak_ptr<View> weak = weak_from_this();
    // Confirming turns the mode on, records the confirmation and then runs guideBlock, if one is
    // set.
    alert->rightBlock = [weak] {
        auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock());
        if (!self) {
            return;
        }
        self->changeToBurnMode(true);
        const QString key = QString::fromLatin1(kBurnModeKey);
        UserDefaults::standard().setString(key, key);
        if (self->guideBlock) {
            self->guideBlock();
        }
    };
    alert->leftBlock = [weak] {
        if (auto self = std::static_pointer_cast<ChatInputToolbar>(weak.lock())) {
            // The switch was selected by buttonTapped before the alert appeared, so flipping it
            // here turns it back off.
            self->burnButton_->setSelected(!self->burnButton_->isSelected());
        }
    };
}

void ChatInputToolbar::changeToBurnMode(bool on) {
    // In burn mode the panels take the dark colour. Outside it they return to the same grey used
    // when the panels were built.
    const QColor panel =
        on ? ZDColorReverse::colorWithHexString(QStringLiteral("#626262")) : QColor(230, 231, 234);
    const QColor text = on ? QColor(Qt::white) : QColor(Qt::black);
    toolbarView_->setBackgroundColor(
        on ? ZDColorReverse::colorWithHexString(QStringLiteral("#626262"))
           : QColor(Qt::transparent));
    inputTextView_->setTextColor(text);
    recordView_->setTextColor(text);
    moreView_->takePictureLabel()->setTextColor(text);
    moreView_->photoLabel()->setTextColor(text);
    placeholderView_->setBorderColor(on ? QColor(Qt::white) : QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    // The more panel's sure-talk button and label are hidden while burn mode is on.
    moreView_->sureTalkBtn()->setHidden(on);
    moreView_->sureTalkLabel()->setHidden(on);
    faceView_->setBackgroundColor(panel);
    moreView_->setBackgroundColor(panel);
    recordView_->setBackgroundColor(panel);
    // Editing ends before the delegate hears of the change, so the owner sees the toolbar reduced
    // to the bar.
    endEditing(true);
    if (delegate_ != nullptr) {
        delegate_->burnModeDidChange(on);
    }
}

void ChatInputToolbar::endEditing(bool /*force*/) {
    View::endEditing();
    faceButton_->setSelected(false);
    moreButton_->setSelected(false);
    // A null view collapses the toolbar back to one bar high.
    willShowBottomView(nullptr);
}

// Voice mode's arrow: with a panel or the keyboard up it takes them down and
// turns; otherwise it brings the record panel back.
void ChatInputToolbar::arrowTapped() {
    // On a 667-point screen the limit is 557. A toolbar top above it means the keyboard or a panel
    // is still raised.
    const double limit = Screen::size().height() - kDefaultHeight - 64;
    if (frame().top() < limit) {
        View::animate(kArrowDuration, [this] {
            endEditing(true);
            QTransform turned;
            // The arrow image turns by half a turn, and the inset swaps from +60 to −60 points.
            turned.rotateRadians(-std::numbers::pi);
            arrowButton_->imageView()->setTransform(turned);
            arrowButton_->setImageEdgeInsets(EdgeInsets{0, -60, 0, 0});
        });
        return;
    }
    // With the toolbar already low, the arrow brings the record panel back below the bar.
    View::animate(kArrowDuration, [this] { willShowBottomView(recordView_); });
}
