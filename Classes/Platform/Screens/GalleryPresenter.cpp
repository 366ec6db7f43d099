/*
 * Keeps a gallery's entries and passes them to its pages. setGalleryItems() and reloadData() walk
 * the navigation stack and reach only the screens that are GalleryPage. numberOfItems() and
 * itemForIndex() use the data source when one is set and the shared list otherwise.
 */
#include "Platform/Screens/GalleryPresenter.h"

namespace platform {

FlowLayout GalleryUiSettings::defaultLayout() {
    FlowLayout layout;
    layout.itemSize = QSizeF(100, 125);
    layout.sectionInset = EdgeInsets{5, 5, 5, 5};
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 5;
    return layout;
}

// items_ starts as an empty list, never null.
GalleryPresenter::GalleryPresenter(Style style, Ptr overview)
    : NavigationController(std::move(overview)),
      style_(style),
      items_(std::make_shared<QList<GalleryItemPtr>>()) {}

void GalleryPresenter::setGalleryItems(GalleryItemList items) {
    // A null list is replaced by an empty one, so items_ is never null for the count and lookup
    // below.
    items_ = items ? std::move(items) : std::make_shared<QList<GalleryItemPtr>>();
    for (const Ptr& screen : viewControllers()) {
        if (auto* page = dynamic_cast<GalleryPage*>(screen.get())) {
            page->setGalleryItems(items_);
        }
    }
}

void GalleryPresenter::reloadData() {
    for (const Ptr& screen : viewControllers()) {
        if (auto* page = dynamic_cast<GalleryPage*>(screen.get())) {
            page->reloadData();
        }
    }
}

int GalleryPresenter::numberOfItems() {
    return dataSource_ ? dataSource_->numberOfItems(*this) : int(items_->size());
}

GalleryItemPtr GalleryPresenter::itemForIndex(int index) {
    if (dataSource_) {
        return dataSource_->itemForIndex(*this, index);
    }
    // Without a data source, an index outside the list gives nullptr.
    return index >= 0 && index < items_->size() ? items_->at(index) : nullptr;
}

void GalleryPresenter::presentFrom(ViewController& screen, bool animated) {
    // The given screen presents the gallery itself, so dismiss() returns to that screen.
    screen.presentViewController(self(), animated);
}

void GalleryPresenter::dismiss(bool animated, std::function<void()> completion) {
    dismissViewController(animated, std::move(completion));
}

}  // namespace platform
