/*
 * Builds and runs a sheet of choices that slides up from the bottom. The constructor fixes the
 * button order and indices. build() makes the panel and its rows on the first show, and
 * layoutSubviews() stacks the rows up from the bottom edge. showInView() adds the sheet as an
 * overlay of the key window and slides the panel up. A button tap or a tap outside goes through
 * buttonTapped(), which tells the delegate and then dismisses; the dismissal slides the panel
 * down, removes the sheet and reports the index again. visible_ lets each show and each dismissal
 * happen only once per cycle.
 */
#include "Platform/Screens/ActionSheet.h"

#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Views/Label.h"
#include "Core/Log.h"

namespace platform {

namespace {

constexpr double kRowHeight = 44;
constexpr double kMargin = 8;
constexpr double kSlide = 0.25;

}  // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles)
    : title_(title), delegate_(delegate) {
    // A destructive title takes index 0 and the other titles follow from 1. For example,
    // destructive "Delete", others {"A", "B"} and cancel "Cancel" give indices 0, 1 and 2, with
    // cancel at 3.
    if (!destructiveButtonTitle.isEmpty()) {
        destructiveIndex_ = 0;
        titles_.append(destructiveButtonTitle);
    }
    titles_ += otherButtonTitles;
    if (!cancelButtonTitle.isEmpty()) {
        // Cancel is always appended last, so its index equals the count before it is appended.
        cancelIndex_ = int(titles_.size());
        titles_.append(cancelButtonTitle);
    }
}

ActionSheet::~ActionSheet() = default;

QString ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < titles_.size() ? titles_[index] : QString();
}

// Only the optional title label and the buttons go into rows_, in index order; layoutSubviews()
// relies on the cancel button being the last row.
void ActionSheet::build() {
    setBackgroundColor(QColor(0, 0, 0, 100));
    panel_ = View::make();
    addSubview(panel_);
    if (!title_.isEmpty()) {
        auto label = View::make<Label>();
        label->setText(title_);
        label->setFont(Font::systemFont(13));
        label->setTextColor(QColor(143, 143, 143));
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setBackgroundColor(QColor(248, 248, 248, 245));
        rows_.push_back(label);
        panel_->addSubview(label);
    }
    for (int i = 0; i < titles_.size(); ++i) {
        auto button = View::make<Button>();
        button->setTitle(titles_[i]);
        // The destructive index gets its own title color and the cancel index a bold font; an
        // index of -1 matches no row.
        button->setTitleColor(i == destructiveIndex_ ? QColor(255, 59, 48) : QColor(0, 122, 255));
        button->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFont(20)
                                                        : Font::systemFont(20));
        button->setBackgroundColor(QColor(248, 248, 248, 245));
        button->setBorderWidth(0.5);
        button->setBorderColor(QColor(0, 0, 0, 30));
        // Each handler reports its own index i and holds the sheet only weakly, so the sheet's own
        // buttons do not keep it alive, and a tap after the sheet is gone does nothing.
        std::weak_ptr<View> weak = weak_from_this();
        button->addTarget(ControlEventTouchUpInside, [weak, i](Control&) {
            if (auto self = std::static_pointer_cast<ActionSheet>(weak.lock())) {
                self->buttonTapped(i);
            }
        });
        rows_.push_back(button);
        panel_->addSubview(button);
    }
}

void ActionSheet::layoutSubviews() {
    // Before build() there are no rows to lay out.
    if (!panel_) {
        return;
    }
    // Rows span the width less a margin on each side; a 320-point-wide sheet gives 304-point rows.
    const double w = bounds().width() - 2 * kMargin;
    double y = 0;
    for (const auto& row : rows_) {
        // With a cancel button, the last row is that button because its title was appended last; a
        // margin-sized gap sets it apart from the rows above.
        const bool isCancel = cancelIndex_ >= 0 && row == rows_.back();
        if (isCancel) {
            y += kMargin;
        }
        double h = kRowHeight;
        if (auto* label = dynamic_cast<Label*>(row.get())) {
            // A title label grows to fit its wrapped text plus 20 points of padding, but it is
            // never shorter than a button row.
            h = std::max(kRowHeight, label->sizeThatFits(QSizeF(w - 20, 1000)).height() + 20);
        }
        row->setFrame(QRectF(0, y, w, h));
        y += h;
    }
    // y is now the total height of the rows, so the panel sits kMargin above the bottom edge. Two
    // buttons plus cancel give 44 + 44 + 8 + 44 = 140, so on a 568-point-tall sheet the panel's
    // top is at 568 - 140 - 8 = 420.
    panel_->setFrame(QRectF(kMargin, bounds().height() - y - kMargin, w, y));
}

void ActionSheet::showInView(View* view) {
    Q_UNUSED(view);
    KeyWindow* window = KeyWindow::current();
    // Without a key window the sheet is not shown and visible_ stays false, so a later dismiss
    // does nothing.
    if (!window) {
        qCWarning(lcUi) << "action sheet: no key window to show on";
        return;
    }
    if (visible_) {
        return;
    }
    // build() runs only once; a sheet shown again after a dismissal reuses its panel and rows.
    if (!panel_) {
        build();
    }
    setFrame(window->overlayView().bounds());
    window->addOverlay(self());
    // Lays out now so the panel's resting frame is known before the slide starts.
    layoutIfNeeded();
    visible_ = true;
    const QRectF shown = panel_->frame();
    // The panel jumps, without animation, to just below the bottom edge and then animates back to
    // its laid-out frame, which produces the slide up.
    View::performWithoutAnimation(
        [&] { panel_->setFrame(shown.translated(0, shown.height() + kMargin)); });
    View::animate(kSlide, [this, shown] { panel_->setFrame(shown); });
}

void ActionSheet::touchesEnded(const Touches&) {
    // A tap outside the panel cancels (a sheet without cancel stays).
    if (visible_ && cancelIndex_ >= 0) {
        buttonTapped(cancelIndex_);
    }
}

void ActionSheet::buttonTapped(int index) {
    // A strong reference is held for the whole call, because the delegate or the dismissal may
    // release the overlay's hold on the sheet while this method is still running.
    auto keep = self();
    if (delegate_) {
        // The delegate hears of the click before the dismissal starts; the dismissed callback
        // comes later, from finish.
        delegate_->clickedButtonAtIndex(*this, index);
    }
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    // A sheet that was never shown, or one already being dismissed, returns here at once.
    if (!visible_) {
        return;
    }
    visible_ = false;
    // finish holds the sheet weakly; if the sheet is gone when the animation ends, neither the
    // removal nor the dismissed callback happens.
    auto finish = [weak = weak_from_this(), index](bool) {
        auto self = std::static_pointer_cast<ActionSheet>(weak.lock());
        if (!self) {
            return;
        }
        // What removeFromSuperview returns is held in keep until the delegate has been told.
        auto keep = self->removeFromSuperview();
        if (self->delegate_) {
            self->delegate_->didDismissWithButtonIndex(*self, index);
        }
    };
    // Without animation, or with no panel because the sheet was never built, finish runs at once.
    if (animated && panel_) {
        const QRectF gone = panel_->frame().translated(0, panel_->frame().height() + kMargin);
        View::animate(
            kSlide, [this, gone] { panel_->setFrame(gone); }, finish);
    } else {
        finish(true);
    }
}

}  // namespace platform
