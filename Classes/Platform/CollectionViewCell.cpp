/*
 * Keeps a cell's content view on top, an optional background view at the bottom, and a
 * selected-background view between them. The selected background is shown only while the cell is
 * selected or highlighted. updateLook adds or removes it after each state change and after each
 * layout.
 */
#include "Platform/CollectionViewCell.h"

namespace platform {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier)
    : reuseIdentifier_(reuseIdentifier), contentView_(View::make<View>()) {
    addSubview(contentView_);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::setBackgroundView(View::Ptr view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 puts the background below the content view and below any selected background.
        insertSubview(backgroundView_, 0);
    }
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(View::Ptr view) {
    if (selectedBackgroundView_) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    updateLook();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateLook();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateLook();
}

void CollectionViewCell::updateLook() {
    if (!selectedBackgroundView_) {
        return;
    }
    if (selected_ || highlighted_) {
        // The check skips the insert when the view is already in place, since reinserting it would
        // change its order.
        if (selectedBackgroundView_->superview() != this) {
            insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        }
        selectedBackgroundView_->setFrame(bounds());
    } else {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void CollectionViewCell::prepareForReuse() {
    // These calls go through the virtual setters, so subclass overrides also reset.
    setSelected(false);
    setHighlighted(false);
    setHidden(false);
    setAlpha(1);
}

void CollectionViewCell::layoutSubviews() {
    contentView_->setFrame(bounds());
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
    }
    updateLook();
}

}  // namespace platform
