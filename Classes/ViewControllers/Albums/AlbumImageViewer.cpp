/*
 * Pages through the gallery entries side to side in a paging scroll view one gap wider than the
 * screen, keeping live only the current page and its neighbours in a map keyed by entry index. A
 * drag sets a flag that lets scroll callbacks retitle the bar once the half-way point is passed.
 * When deceleration ends, settle rounds the offset to a page, makes it current, rebuilds the pages
 * around it and, on a real turn, tells the presenter's gallery delegate. Replacing the entries
 * drops every page and clamps the current index before laying out again.
 */
#include "ViewControllers/Albums/AlbumImageViewer.h"

#include <cmath>

#include "App/AppManager.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Image.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Albums/AlbumImagePage.h"

using platform::View;

// A null list becomes an empty one, so items_ is never null and no other method checks it.
AlbumImageViewer::AlbumImageViewer(platform::GalleryItemList items, int pageIndex)
    : items_(items ? std::move(items) : std::make_shared<QList<platform::GalleryItemPtr>>()),
      pageIndex_(pageIndex) {}

AlbumImageViewer::~AlbumImageViewer() {
    // Clears the pager's delegate so callbacks cannot reach this controller once it is destroyed,
    // since the view hierarchy may still hold the pager.
    if (pager_) {
        pager_->setDelegate(nullptr);
    }
}

// Null when the navigation controller is not a gallery presenter; each caller checks before use.
platform::GalleryPresenter* AlbumImageViewer::presenter() const {
    return dynamic_cast<platform::GalleryPresenter*>(navigationController());
}

void AlbumImageViewer::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    // The pager is one gap wider than the root, so clipping hides the gap strip past the screen's
    // right edge.
    root->setClipsToBounds(true);
    // Each page is the view's width and the gap after it wide, so a page
    // turn moves the pictures by the width and the gap.
    pager_ =
        View::make<platform::ScrollView>(QRectF(0, 0, bounds.width() + kPageGap, bounds.height()));
    pager_->setPagingEnabled(true);
    pager_->setShowsHorizontalScrollIndicator(false);
    pager_->setShowsVerticalScrollIndicator(false);
    pager_->setDelegate(this);
    platform::Accessibility::setIdentifier(*pager_, QStringLiteral("gallery.viewer"));
    root->addSubview(pager_);
    setView(root);
}

void AlbumImageViewer::viewDidLoad() {
    navigationItem().setHidesBackButton(true);
    auto back = platform::BarButtonItem::withImage(
        platform::Image::named(QStringLiteral("ic_square")),
        platform::BarButtonItem::Style::Bordered, [this] { backButtonAction(); });
    navigationItem().setLeftBarButtonItem(back);
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withSystemItem(
        platform::BarButtonItem::SystemItem::Stop, [this] { donePressed(); }));
    const QColor background =
        presenter() ? presenter()->uiSettings().viewerBackground : QColor(Qt::black);
    view()->setBackgroundColor(background);
    pager_->setBackgroundColor(background);
    // With no entry at the starting index, as in an empty list or an index out of range, no page
    // is built and no title is set.
    if (itemForIndex(pageIndex_)) {
        layOutPages();
        updateTitle(pageIndex_);
    }
}

void AlbumImageViewer::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColor(nav);
    }
    for (const auto& item :
         {navigationItem().leftBarButtonItem(), navigationItem().rightBarButtonItem()}) {
        if (item) {
            item->setTintColor(Qt::white);
        }
    }
}

platform::GalleryItemPtr AlbumImageViewer::itemForIndex(int index) const {
    // One bounds check covers negative and too-large indexes alike; for example, index 5 of 5
    // entries gives null.
    return index >= 0 && index < items_->size() ? items_->at(index) : nullptr;
}

int AlbumImageViewer::numberOfGalleryItems() const {
    return int(items_->size());
}

std::optional<int> AlbumImageViewer::pageBefore(int index) const {
    return index > 0 && itemForIndex(index - 1) ? std::optional<int>(index - 1) : std::nullopt;
}

std::optional<int> AlbumImageViewer::pageAfter(int index) const {
    return itemForIndex(index + 1) ? std::optional<int>(index + 1) : std::nullopt;
}

AlbumImagePage* AlbumImageViewer::pageAt(int index) const {
    const auto found = pages_.find(index);
    return found == pages_.end() ? nullptr : found->second.get();
}

double AlbumImageViewer::pageWidth() const {
    return pager_->bounds().width();
}

// The page on screen and the pages either side of it; the others go.
void AlbumImageViewer::layOutPages() {
    const QSizeF size = view()->bounds().size();
    // One page width per entry; with a 375-point-wide view and the 30-point gap, 4 entries give
    // 405 × 4 = 1620 points of content.
    pager_->setContentSize(QSizeF(pageWidth() * numberOfGalleryItems(), size.height()));
    std::map<int, std::shared_ptr<AlbumImagePage>> kept;
    // Up to three indexes; pageBefore and pageAfter give none at the ends, so on the first page
    // only it and the next one are kept.
    for (std::optional<int> index :
         {pageBefore(pageIndex_), std::optional<int>(pageIndex_), pageAfter(pageIndex_)}) {
        if (!index || !itemForIndex(*index)) {
            continue;
        }
        // A page that already exists moves into the new map instead of being rebuilt, so it keeps
        // its state; whatever is left in pages_ after the loop is out of range.
        auto found = pages_.find(*index);
        if (found != pages_.end()) {
            kept[*index] = found->second;
            pages_.erase(found);
            continue;
        }
        // Placed at index × page width but only the view's width wide, which leaves the gap empty
        // on its right; for example, index 2 sits at x 810 and is 375 wide.
        auto page =
            View::make<AlbumImagePage>(QRectF(pageWidth() * *index, 0, size.width(), size.height()),
                                       itemForIndex(*index), *index);
        pager_->addSubview(page);
        kept[*index] = page;
    }
    for (auto& [index, page] : pages_) {
        page->removeFromSuperview();
    }
    pages_ = std::move(kept);
    // Snaps the pager onto the current page; settle clears userScrolls_ first, so
    // scrollViewDidScroll ignores any callback this offset change causes.
    pager_->setContentOffset(QPointF(pageWidth() * pageIndex_, 0));
}

void AlbumImageViewer::updateTitle(int index) {
    // The position shown is 1-based, so index 0 of 4 entries reads "1/4".
    setTitle(QStringLiteral("%1/%2").arg(index + 1).arg(numberOfGalleryItems()));
}

void AlbumImageViewer::scrollViewDidScroll(platform::ScrollView& scrollView) {
    if (&scrollView != pager_.get() || !userScrolls_) {
        return;
    }
    // x is how far the pager has moved from the current page. Once it passes half the view's width
    // in either direction, and a neighbour exists there, the title names that neighbour. For
    // example, with width 375, page 1 at offset 405 and the offset now at 620, x is 215 > 187.5,
    // so the title reads page 3.
    const double x = scrollView.contentOffset().x() - pageWidth() * pageIndex_;
    const double width = view()->bounds().width();
    int shown = pageIndex_;
    if (x > 0.5 * width && pageAfter(pageIndex_)) {
        shown = pageIndex_ + 1;
    } else if (x < -0.5 * width && pageBefore(pageIndex_)) {
        shown = pageIndex_ - 1;
    }
    updateTitle(shown);
}

void AlbumImageViewer::scrollViewWillBeginDragging(platform::ScrollView& scrollView) {
    if (&scrollView == pager_.get()) {
        // Only a drag turns retitling on, so offset changes made by code before any drag leave the
        // title alone.
        userScrolls_ = true;
    }
}

void AlbumImageViewer::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) {
    if (&scrollView != pager_.get()) {
        return;
    }
    // The motion is over, so the flag is cleared before settle moves the offset.
    userScrolls_ = false;
    settle();
}

// The page turn is over: the page on screen becomes the current one.
void AlbumImageViewer::settle() {
    // With no entries or an unsized pager there is nothing to settle, and the division below is
    // never by zero.
    if (numberOfGalleryItems() == 0 || pageWidth() <= 0) {
        return;
    }
    // Rounds to the nearest page and keeps it in range; for example, offset 790 over width 405 is
    // 1.95, so page 2, and a bounce past the end clamps to the last entry.
    const int shown = std::clamp(int(std::lround(pager_->contentOffset().x() / pageWidth())), 0,
                                 numberOfGalleryItems() - 1);
    const bool turned = shown != pageIndex_;
    pageIndex_ = shown;
    layOutPages();
    updateTitle(pageIndex_);
    // The gallery delegate hears only of real turns, not of a drag that settled back on the same
    // page.
    if (turned) {
        if (auto* gallery = presenter(); gallery && gallery->galleryDelegate()) {
            gallery->galleryDelegate()->galleryDidShowIndex(*gallery, pageIndex_);
        }
    }
}

void AlbumImageViewer::backButtonAction() {
    if (auto* nav = navigationController()) {
        // Returns without animation to the root of the navigation stack.
        nav->popToRootViewController(false);
    }
}

void AlbumImageViewer::donePressed() {
    platform::GalleryPresenter* gallery = presenter();
    // Without a presenter or its finish callback, the button does nothing.
    if (!gallery || !gallery->finishCallback()) {
        return;
    }
    const platform::GalleryDismissTransition transition{0, true};
    AlbumImagePage* page = pageAt(pageIndex_);
    // The picture of the current page, or an empty image when that page does not exist.
    const platform::Image picture = page ? page->imageView()->image() : platform::Image();
    const int barMode = navigationController()->isNavigationBarHidden() ? 0 : 1;
    gallery->finishCallback()(pageIndex_, picture, transition, barMode);
}

void AlbumImageViewer::setGalleryItems(platform::GalleryItemList items) {
    // The same null rule as in the constructor, so items_ stays non-null.
    items_ = items ? std::move(items) : std::make_shared<QList<platform::GalleryItemPtr>>();
    reloadData();
}

void AlbumImageViewer::reloadData() {
    // Before the view loads there is no pager; viewDidLoad builds the pages from the new list
    // later.
    if (!isViewLoaded()) {
        return;
    }
    for (auto& [index, page] : pages_) {
        page->removeFromSuperview();
    }
    pages_.clear();
    // Keeps the current page inside the new list; for example, index 7 with 5 entries becomes 4,
    // and an empty list gives 0, for which layOutPages builds no page.
    pageIndex_ = std::clamp(pageIndex_, 0, std::max(0, numberOfGalleryItems() - 1));
    layOutPages();
    updateTitle(pageIndex_);
}
