#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/IndexPath.h"
#include "Platform/Views/ScrollViewDelegate.h"

namespace platform {

class CollectionView;
class CollectionViewCell;
class View;

// Supplies a collection view's items and section headers/footers
// (kind "header" or "footer"). The collection view does not own it.
class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) = 0;
    virtual std::shared_ptr<View> viewForSupplementaryElement(CollectionView&,
                                                              const QString& /*kind*/,
                                                              const IndexPath&) {
        return nullptr;
    }
};

// Sizes and selection of a collection view (and its scrolling). A size
// that is not valid means "the layout's own".
class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    virtual QSizeF sizeForItem(CollectionView&, const IndexPath&) { return {}; }
    virtual void didSelectItem(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
    // The cell of the item left the visible part while scrolling (before it
    // goes back for reuse).
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

}  // namespace platform
