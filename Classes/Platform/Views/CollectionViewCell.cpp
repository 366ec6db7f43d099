/*
 * Forwards selection and highlight to ReusableCell and shows the selected background while either
 * is on.
 */
#include "Platform/Views/CollectionViewCell.h"

namespace platform {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier)
    : ReusableCell(reuseIdentifier) {}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::setSelected(bool selected) {
    changeSelected(selected);
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    changeHighlighted(highlighted);
}

void CollectionViewCell::updateSelectionLook() {
    showSelectedBackground(isSelected() || isHighlighted());
}

// Resetting every visible flag means a reused cell shows none of its previous item's state.
void CollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    setHidden(false);
    setAlpha(1);
}

// The content and background views fill the cell. The selection look is reapplied on each layout.
void CollectionViewCell::layoutSubviews() {
    contentView()->setFrame(bounds());
    if (View::Ptr background = backgroundView()) {
        background->setFrame(bounds());
    }
    updateSelectionLook();
}

}  // namespace platform
