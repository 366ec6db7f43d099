/*
 * The base of reusable cells: it builds the content view, and keeps the background view at subview
 * index 0 and the selected background at index 1 or 0, both behind the content view. Selection and
 * highlight changes store their flag, then call the subclass's updateSelectionLook.
 */
#include "Platform/Views/ReusableCell.h"

namespace platform {

ReusableCell::ReusableCell(const QString& reuseIdentifier)
    : reuseIdentifier_(reuseIdentifier), contentView_(View::make<View>()) {
    addSubview(contentView_);
}

ReusableCell::~ReusableCell() = default;

void ReusableCell::setBackgroundView(View::Ptr view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // At index 0, behind every other subview, including the content view.
        insertSubview(backgroundView_, 0);
    }
    setNeedsLayout();
}

void ReusableCell::setSelectedBackgroundView(View::Ptr view) {
    if (selectedBackgroundView_) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    // The new view is not inserted here; updateSelectionLook decides whether it shows.
    updateSelectionLook();
}

void ReusableCell::changeSelected(bool selected) {
    selected_ = selected;
    updateSelectionLook();
}

void ReusableCell::changeHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void ReusableCell::showSelectedBackground(bool show) {
    if (show && !selectedBackgroundView_) {
        selectedBackgroundView_ = makeDefaultSelectedBackgroundView();
    }
    if (!selectedBackgroundView_) {
        return;
    }
    if (show) {
        if (selectedBackgroundView_->superview() != this) {
            // Index 1 when there is a background view, so it lies above that view but below the
            // content view.
            insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        }
        // The frame is set on every show, so it follows the current bounds.
        selectedBackgroundView_->setFrame(bounds());
    } else {
        selectedBackgroundView_->removeFromSuperview();
    }
}

}  // namespace platform
