/*
 * Implements the full-screen pager: view setup, page tiling with reuse, scroll handling,
 * navigation state and reactions to photo load ends. viewDidLoad builds the paging scroll view and
 * calls reloadData, whose performLayout rebuilds content size, offset and pages. PagerRootView
 * runs layoutVisiblePages before each layout to refit frames to new bounds. Scrolling drives
 * tilePages, which keeps pages only for the visible index range. Load-end notifications reach
 * handlePhotoLoadingDidEnd, which updates the matching page and preloads neighbours.
 * performingLayout_ keeps offset changes made by layout from being treated as user scrolling.
 */
#include "ViewControllers/Albums/AlbumPhotoPager.h"

#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Network/Util.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/Toolbar.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "UIExtensions/ImageCache/RingImageCache.h"
#include "ViewControllers/Albums/AlbumCaptionView.h"
#include "ViewControllers/Albums/AlbumGridController.h"
#include "ViewControllers/Albums/AlbumZoomView.h"

using platform::View;

namespace {

// Upper bound on the reuse pool; recycleOffscreenPages drops pages beyond it.
constexpr std::size_t kMaxRecycledPages = 2;

// toAlignedRect rounds outward to whole points, e.g. x 10.4 and width 99.2 become x 10 and width
// 100.
QRectF integral(const QRectF& rect) {
    return QRectF(rect.toAlignedRect());
}

// The pager's root view: lays the pages out before its own layout.
class PagerRootView : public View {
  public:
    explicit PagerRootView(std::function<void()> beforeLayout)
        : beforeLayout_(std::move(beforeLayout)) {}
    // Only the callback runs; no base layout is invoked here.
    void layoutSubviews() override {
        if (beforeLayout_) {
            beforeLayout_();
        }
    }

  private:
    std::function<void()> beforeLayout_;
};

}  // namespace

// The observer is tied to lifetime(), so it stops with the pager; the sender is the raw AlbumPhoto
// pointer.
AlbumPhotoPager::AlbumPhotoPager(std::vector<AlbumPhotoPtr> photos) : photos_(std::move(photos)) {
    setHidesBottomBarWhenPushed(true);
    setAutomaticallyAdjustsScrollViewInsets(false);
    platform::NotificationCenter::defaultCenter().addObserver(
        lifetime(), QLatin1String(AlbumPhoto::kLoadingEndNotification),
        [this](const platform::Notification& note) { handlePhotoLoadingDidEnd(note.sender); });
}

// clearMemory is a static call, not limited to this pager's photos.
AlbumPhotoPager::~AlbumPhotoPager() {
    // The full-size pictures need not outlive the pager in memory.
    RingImageCache::clearMemory();
}

void AlbumPhotoPager::registerScreen() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<AlbumPhotoPager>(); });
}

// Replaces every photo but leaves currentIndex_ as is; reloadData clamps it later.
void AlbumPhotoPager::setPhotos(const QList<PagerPhoto>& photos) {
    photos_.clear();
    for (const PagerPhoto& photo : photos) {
        photos_.push_back(AlbumPhoto::withURL(Util::getImagePath(photo.address), photo.caption));
    }
}

void AlbumPhotoPager::setOptions(const PhotoPagerOptions& options) {
    options_ = options;
}

// Out-of-range indexes yield null, which configurePage passes on to the page.
AlbumPhotoPtr AlbumPhotoPager::photoAtIndex(std::size_t index) const {
    return index < photos_.size() ? photos_[index] : nullptr;
}

void AlbumPhotoPager::addPhoto(AlbumPhotoPtr photo) {
    // Null photos are ignored; pages are not re-tiled here.
    if (photo) {
        photos_.push_back(std::move(photo));
    }
}

platform::Image AlbumPhotoPager::imageForPhoto(const AlbumPhotoPtr& photo) const {
    if (!photo) {
        return {};
    }
    // Starting a load returns a null picture now; the picture arrives later through the end
    // notification.
    if (photo->underlyingImage().isNull()) {
        photo->loadUnderlyingImageAndNotify();
    }
    return photo->underlyingImage();
}

// E.g. 3 photos and index 7 give 2; no photos give 0.
void AlbumPhotoPager::setCurrentPhotoIndex(quint64 index) {
    const std::size_t count = photos_.size();
    std::size_t clamped = static_cast<std::size_t>(index);
    if (count == 0) {
        clamped = 0;
    } else if (clamped >= count) {
        clamped = count - 1;
    }
    currentIndex_ = clamped;
    if (isViewLoaded()) {
        jumpToPageAtIndex(currentIndex_, false);
        // scrollViewDidScroll ignores scrolls while inactive, so pages are tiled by hand here.
        if (!viewIsActive_) {
            tilePages();
        }
    }
}

// --- Geometry ---

QRectF AlbumPhotoPager::frameForPagingScrollView() const {
    // The scroll view is 20 points wider than the view, one 10-point margin per side, so each
    // paging step includes the gap: a 320-wide view gives x -10 and width 340.
    const QRectF bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : screenBounds();
    return integral(bounds.adjusted(-kPadding, 0, kPadding, 0));
}

// Page i starts at i × W + 10 with width W − 20; with W 340, page 1 is x 350, width 320. The
// scroll view's own bounds are used once it exists.
QRectF AlbumPhotoPager::frameForPageAtIndex(std::size_t index) const {
    const QRectF area =
        pagingScrollView_ ? pagingScrollView_->bounds() : frameForPagingScrollView();
    return integral(QRectF(static_cast<double>(index) * area.width() + kPadding, 0,
                           area.width() - 2 * kPadding, area.height()));
}

// Linear search; null when the index has no tiled page.
AlbumZoomView* AlbumPhotoPager::pageDisplayedAtIndex(std::size_t index) const {
    for (const auto& page : visiblePages_) {
        if (page->index() == index) {
            return page.get();
        }
    }
    return nullptr;
}

// --- Tiling ---

void AlbumPhotoPager::tilePages() {
    if (!pagingScrollView_) {
        return;
    }
    const QRectF visible = pagingScrollView_->bounds();
    const double width = visible.width();
    // A zero width would divide by zero in floorIndex.
    if (width <= 0) {
        return;
    }
    const auto floorIndex = [width](double x) {
        return static_cast<long long>(std::floor(static_cast<float>(x / width)));
    };
    const long long count = static_cast<long long>(photos_.size());
    // The 2 × kPadding insets stop a page from counting as visible while only its gap shows. With
    // W 340: left 340, right 680 give pages 1 to 1; left 170, right 510 give pages 0 to 1.
    long long first = std::max(0LL, floorIndex(visible.left() + 2 * kPadding));
    long long last = std::max(0LL, floorIndex(visible.right() - 2 * kPadding - 1));
    // With no photos both stay 0, so one page is still set up at index 0, with a null photo.
    if (count > 0) {
        first = std::min(first, count - 1);
        last = std::min(last, count - 1);
    }
    const auto firstIndex = static_cast<std::size_t>(first);
    const auto lastIndex = static_cast<std::size_t>(last);
    // Recycling comes first so pages leaving the range can fill the new indexes in the same pass.
    recycleOffscreenPages(firstIndex, lastIndex);
    for (std::size_t index = firstIndex; index <= lastIndex; ++index) {
        if (pageDisplayedAtIndex(index) != nullptr) {
            continue;
        }
        std::shared_ptr<AlbumZoomView> page;
        if (!recycledPages_.empty()) {
            // The set orders by pointer, so which recycled page is reused is arbitrary.
            page = *recycledPages_.begin();
            recycledPages_.erase(recycledPages_.begin());
        } else {
            // shared_from_this needs the pager to be owned by a shared_ptr.
            page = View::make<AlbumZoomView>(
                std::static_pointer_cast<AlbumPhotoPager>(shared_from_this()));
        }
        visiblePages_.insert(page);
        configurePage(*page, index);
        pagingScrollView_->addSubview(page);
        // The caption is added after the page, so it draws above it in the scroll view.
        addCaptionFor(*page, index);
    }
}

void AlbumPhotoPager::recycleOffscreenPages(std::size_t first, std::size_t last) {
    for (auto it = visiblePages_.begin(); it != visiblePages_.end();) {
        const std::shared_ptr<AlbumZoomView>& page = *it;
        if (page->index() >= first && page->index() <= last) {
            ++it;
            continue;
        }
        // Captions and selection buttons are siblings in the scroll view, not children of the
        // page, so they must be removed separately.
        if (View* caption = page->captionView()) {
            caption->removeFromSuperview();
        }
        if (View* button = page->selectedButton()) {
            button->removeFromSuperview();
        }
        page->prepareForReuse();
        page->removeFromSuperview();
        recycledPages_.insert(page);
        it = visiblePages_.erase(it);
    }
    while (recycledPages_.size() > kMaxRecycledPages) {
        recycledPages_.erase(recycledPages_.begin());
    }
}

void AlbumPhotoPager::configurePage(AlbumZoomView& page, std::size_t index) {
    page.setFrame(frameForPageAtIndex(index));
    page.setIndex(index);
    page.setPhoto(photoAtIndex(index));
}

void AlbumPhotoPager::addCaptionFor(AlbumZoomView& page, std::size_t index) {
    const AlbumPhotoPtr photo = photoAtIndex(index);
    // Missing photos and empty captions get no caption view.
    if (!photo || photo->caption().isEmpty()) {
        return;
    }
    auto caption = View::make<AlbumCaptionView>(photo->caption());
    // A new caption starts matching the current controls visibility.
    caption->setAlpha(areControlsHidden() ? 0 : 1);
    caption->setFrame(frameForCaptionView(*caption, index));
    pagingScrollView_->addSubview(caption);
    page.setCaptionView(caption);
}

// --- Scrolling ---

std::size_t AlbumPhotoPager::pageIndexAtCentre() const {
    const QRectF visible = pagingScrollView_->bounds();
    // The index comes from the centre: left 500 with W 340 gives centre 670, floor 1.97, page 1;
    // it is clamped to the last photo.
    const double index = std::floor(static_cast<float>(visible.center().x() / visible.width()));
    const double top = photos_.empty() ? 0 : static_cast<double>(photos_.size() - 1);
    return static_cast<std::size_t>(std::clamp(index, 0.0, top));
}

void AlbumPhotoPager::scrollViewDidScroll(platform::ScrollView& /*scroll*/) {
    // Offsets set by performLayout or layoutVisiblePages arrive here with performingLayout_ set
    // and leave currentIndex_ untouched.
    if (!viewIsActive_ || performingLayout_) {
        return;
    }
    tilePages();
    const std::size_t index = pageIndexAtCentre();
    if (index != currentIndex_) {
        currentIndex_ = index;
        didStartViewingPageAtIndex(index);
    }
}

void AlbumPhotoPager::scrollViewWillBeginDragging(platform::ScrollView& /*scroll*/) {
    // Dragging hides the controls at once, not permanently.
    setControlsHidden(true, false, false);
}

void AlbumPhotoPager::scrollViewDidEndDecelerating(platform::ScrollView& /*scroll*/) {
    updateNavigation();
}

void AlbumPhotoPager::didStartViewingPageAtIndex(std::size_t index) {
    if (photos_.empty()) {
        // With no photos, the controls are shown, animated, and kept.
        setControlsHidden(false, true, true);
        return;
    }
    const AlbumPhotoPtr photo = photoAtIndex(index);
    // Neighbours preload only once this picture is present; otherwise handlePhotoLoadingDidEnd
    // triggers it later.
    if (photo && !photo->underlyingImage().isNull()) {
        loadAdjacentPhotosIfNecessary(photo);
    }
    if (index != previousPageIndex_) {
        previousPageIndex_ = index;
    }
    updateNavigation();
}

void AlbumPhotoPager::loadAdjacentPhotosIfNecessary(const AlbumPhotoPtr& photo) {
    // Preloading happens only for the photo on the page at the current index, so a neighbour that
    // finishes loading does not start loads further away.
    const bool current =
        std::any_of(visiblePages_.begin(), visiblePages_.end(),
                    [&](const std::shared_ptr<AlbumZoomView>& page) {
                        return page->photo() == photo && page->index() == currentIndex_;
                    });
    if (!current) {
        return;
    }
    const auto preload = [this](std::size_t index) {
        const AlbumPhotoPtr near = photoAtIndex(index);
        if (near && near->underlyingImage().isNull()) {
            near->loadUnderlyingImageAndNotify();
        }
    };
    // Index 0 has no previous photo; past the end, photoAtIndex returns null and preload skips it.
    if (currentIndex_ > 0) {
        preload(currentIndex_ - 1);
    }
    preload(currentIndex_ + 1);
}

// The first visible page showing the sender is updated; a photo on no visible page only keeps its
// stored picture.
void AlbumPhotoPager::handlePhotoLoadingDidEnd(const void* sender) {
    for (const auto& page : visiblePages_) {
        const AlbumPhotoPtr photo = page->photo();
        if (!photo || photo.get() != sender) {
            continue;
        }
        if (!photo->underlyingImage().isNull()) {
            page->displayImage();
            loadAdjacentPhotosIfNecessary(photo);
        } else {
            page->displayImageFailure();
        }
        updateNavigation();
        return;
    }
}

void AlbumPhotoPager::updateNavigation() {
    const std::size_t count = photos_.size();
    // The counter and title change only without a grid; e.g. index 1 of 5 shows "2 / 5". Below two
    // photos the title is cleared and the counter text stays as it was.
    if (!grid_) {
        if (count < 2) {
            setTitle(QString());
        } else if (labelNum_) {
            labelNum_->setText(QStringLiteral("%1 / %2").arg(currentIndex_ + 1).arg(count));
        }
    }
    if (previousButton_) {
        previousButton_->setEnabled(currentIndex_ > 0);
    }
    if (nextButton_) {
        // count > 0 guards count − 1 against wrapping below zero.
        nextButton_->setEnabled(count > 0 && currentIndex_ < count - 1);
    }
}

void AlbumPhotoPager::jumpToPageAtIndex(std::size_t index, bool animated) {
    // An out-of-range index or missing scroll view moves nothing, yet controls hiding is still
    // scheduled.
    if (index < photos_.size() && pagingScrollView_) {
        const QRectF page = frameForPageAtIndex(index);
        // The offset equals index × W, because the frame adds kPadding.
        pagingScrollView_->setContentOffset(QPointF(page.x() - kPadding, 0), animated);
        updateNavigation();
    }
    hideControlsAfterDelay();
}

void AlbumPhotoPager::showPreviousPhotoAnimated(bool animated) {
    if (currentIndex_ > 0) {
        jumpToPageAtIndex(currentIndex_ - 1, animated);
    }
}

void AlbumPhotoPager::showNextPhotoAnimated(bool animated) {
    // No bound check here: past the last page, jumpToPageAtIndex ignores the index.
    jumpToPageAtIndex(currentIndex_ + 1, animated);
}

void AlbumPhotoPager::returnClick() {
    if (platform::NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

// Calls are guarded by delayedCalls_, so cancelDelayedCalls stops every queued one.
void AlbumPhotoPager::performAfter(double seconds, std::function<void()> call) {
    platform::MainQueue::instance().postAfter(
        seconds, platform::guarded(delayedCalls_.token(), std::move(call)));
}

// --- View ---

void AlbumPhotoPager::viewDidLoad() {
    platform::NotificationCenter::defaultCenter().addObserver(
        lifetime(), QLatin1String(kReturnNotification), [this](const platform::Notification& note) {
            // Only the taps on this pager's own pages close it.
            if (note.sender == this) {
                returnClick();
            }
        });
    // Order matters: startOnGrid forces the grid on before a disabled grid clears startOnGrid.
    if (options_.startOnGrid) {
        options_.enableGrid = true;
    }
    if (!options_.enableGrid) {
        options_.startOnGrid = false;
    }
    View& root = *view();
    root.setBackgroundColor(Qt::black);
    root.setClipsToBounds(true);
    pagingScrollView_ = View::make<platform::ScrollView>(frameForPagingScrollView());
    pagingScrollView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    pagingScrollView_->setPagingEnabled(true);
    pagingScrollView_->setDelegate(this);
    pagingScrollView_->setShowsHorizontalScrollIndicator(false);
    pagingScrollView_->setShowsVerticalScrollIndicator(false);
    pagingScrollView_->setBackgroundColor(Qt::black);
    // Content width is the paging width times the photo count, e.g. 340 × 5 = 1700.
    pagingScrollView_->setContentSize(
        QSizeF(pagingScrollView_->bounds().width() * static_cast<double>(photos_.size()),
               pagingScrollView_->bounds().height()));
    root.addSubview(pagingScrollView_);
    // The toolbar must exist before reloadData, whose performLayout builds its items.
    makeToolbar();
    reloadData();
    addSwipeToDismiss();
    const QRectF bounds = root.bounds();
    // The counter is centred horizontally, 40 points above the bottom.
    labelNum_ = View::make<platform::Label>(QRectF((bounds.width() - kCounterWidth) / 2,
                                                   bounds.height() - kCounterBottom, kCounterWidth,
                                                   kCounterHeight));
    labelNum_->setTextColor(Qt::white);
    labelNum_->setTextAlignment(platform::TextAlignment::Center);
    root.addSubview(labelNum_);
    updateNavigation();
}

void AlbumPhotoPager::loadView() {
    // The layout callback is bound to the pager, not owned by the root view.
    setView(View::make<PagerRootView>(platform::boundTo(this, [this] { layoutVisiblePages(); })));
    view()->setFrame(screenBounds());
}

void AlbumPhotoPager::reloadData() {
    const std::size_t count = photos_.size();
    // The index is clamped even before the view exists.
    currentIndex_ = count == 0 ? 0 : std::min(currentIndex_, count - 1);
    if (!isViewLoaded()) {
        return;
    }
    // Views are only detached here; performLayout then empties both page sets.
    for (const auto& page : visiblePages_) {
        if (View* caption = page->captionView()) {
            caption->removeFromSuperview();
        }
        if (View* button = page->selectedButton()) {
            button->removeFromSuperview();
        }
        page->removeFromSuperview();
    }
    performLayout();
    view()->setNeedsLayout();
}

void AlbumPhotoPager::performLayout() {
    performingLayout_ = true;
    // The reuse pool is dropped too, so every page is rebuilt.
    visiblePages_.clear();
    recycledPages_.clear();
    buildToolbarItems();
    updateNavigation();
    pagingScrollView_->setContentSize(
        QSizeF(pagingScrollView_->bounds().width() * static_cast<double>(photos_.size()),
               pagingScrollView_->bounds().height()));
    pagingScrollView_->setContentOffset(
        QPointF(frameForPageAtIndex(currentIndex_).x() - kPadding, 0));
    tilePages();
    performingLayout_ = false;
}

void AlbumPhotoPager::layoutVisiblePages() {
    if (!pagingScrollView_) {
        return;
    }
    performingLayout_ = true;
    if (toolbar_) {
        toolbar_->setFrame(frameForToolbar());
    }
    // The index is saved before the frames change, so a resize keeps the same photo in view.
    const std::size_t remembered = currentIndex_;
    if (!skipNextPagingScrollViewPositioning_) {
        pagingScrollView_->setFrame(frameForPagingScrollView());
    }
    // The skip flag applies to one layout only.
    skipNextPagingScrollViewPositioning_ = false;
    pagingScrollView_->setContentSize(
        QSizeF(pagingScrollView_->bounds().width() * static_cast<double>(photos_.size()),
               pagingScrollView_->bounds().height()));
    for (const auto& page : visiblePages_) {
        page->setFrame(frameForPageAtIndex(page->index()));
        if (View* caption = page->captionView()) {
            caption->setFrame(frameForCaptionView(*caption, page->index()));
        }
        // Zoom limits are recomputed only when the view's bounds changed.
        if (view()->bounds() != previousLayoutBounds_) {
            page->setMaxMinZoomScalesForCurrentBounds();
            previousLayoutBounds_ = view()->bounds();
        }
    }
    pagingScrollView_->setContentOffset(QPointF(frameForPageAtIndex(remembered).x() - kPadding, 0));
    didStartViewingPageAtIndex(currentIndex_);
    currentIndex_ = remembered;
    performingLayout_ = false;
}

void AlbumPhotoPager::willMoveToParentViewController(platform::ViewController* parent) {
    // The first attach passes through; only a parent after a detach starts the removal.
    if (parent == nullptr || !hasBelongedToParent_) {
        return;
    }
    // A pager shows once: pushed again, it takes itself off the stack.
    qCWarning(lcUi) << "AlbumPhotoPager Instance Reuse:"
                    << "AlbumPhotoPager instances cannot be reused.";
    const std::weak_ptr<AlbumPhotoPager> weak =
        std::static_pointer_cast<AlbumPhotoPager>(shared_from_this());
    // Deferred to the next pass with a weak pointer; it does nothing if the pager is gone or has
    // no navigation controller, and otherwise rebuilds the stack without it, unanimated.
    platform::MainQueue::instance().post([weak] {
        const auto pager = weak.lock();
        platform::NavigationController* nav = pager ? pager->navigationController() : nullptr;
        if (nav == nullptr) {
            return;
        }
        std::vector<platform::ViewController::Ptr> kept;
        for (const auto& screen : nav->viewControllers()) {
            if (screen != pager) {
                kept.push_back(screen);
            }
        }
        nav->setViewControllers(kept, false);
    });
}

void AlbumPhotoPager::didMoveToParentViewController(platform::ViewController* parent) {
    // Detaching marks the pager as used, which willMoveToParentViewController checks.
    if (parent == nullptr) {
        hasBelongedToParent_ = true;
    }
}
