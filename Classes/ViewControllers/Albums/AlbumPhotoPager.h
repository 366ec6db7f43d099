#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "App/RouteTargets.h"
#include "Models/Profiles/ModeAlbumPhoto.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/ApiError.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/ScrollViewDelegate.h"
#include "Util/HeldRecords.h"
#include "Util/RecordOrder.h"
#include "ViewControllers/Albums/AlbumPhoto.h"

class AlbumGridController;
class AlbumZoomView;

namespace platform {
class BarButtonItem;
class Label;
class ScrollView;
class Toolbar;
}  // namespace platform

// The full-screen photo viewer ("AlbumPhotoPager"): the photos one per page
// on black, paged sideways with a 20-point gap between them, a page counter
// ("2 / 5") at the bottom, each page zooming on its own, an optional
// thumbnail grid laid over the pages, and a navigation bar that fades away
// on the next pass after the pager appears (it stays while the grid shows or
// there is nothing to show). A single tap on a page closes the pager.
//
// In own-album mode the pager fetches the member's album itself (under a
// loading box that stays until that fetch's answer), starts on the grid and
// lets the member add photos there. The pager keeps its own copy of the
// album: the read and the grid's uploads go in the pager's order of it (an
// upload answered after a read asked before it is kept in what that read
// shows).
//
// Only the pages that meet the visible part of the paging area exist; pages
// leaving it are kept for reuse (at most two). A pager is made for one
// showing: once it has left its navigation stack it refuses to be shown
// again. Main thread only; answers, timers and delayed calls end with it.
class AlbumPhotoPager : public platform::ViewController,
                        public PhotoPagerRouteTarget,
                        private platform::ScrollViewDelegate {
  public:
    static constexpr const char* kClassName = "AlbumPhotoPager";
    // Posted by a page's single tap, with that page's pager as the sender.
    static constexpr const char* kReturnNotification = "ReturnNSNotification";
    static constexpr const char* kReviewCaption = "正在审核中";
    static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();
    static constexpr double kPadding = 10;
    static constexpr double kCounterWidth = 100;
    static constexpr double kCounterHeight = 20;
    static constexpr double kCounterBottom = 40;
    static constexpr double kGridDuration = 0.3;
    static constexpr double kControlsDuration = 0.35;
    static constexpr double kControlsSlide = 20;
    static constexpr double kToggleDelay = 0.2;

    explicit AlbumPhotoPager(std::vector<AlbumPhotoPtr> photos = {});
    ~AlbumPhotoPager() override;
    [[gnu::cold]] static void registerScreen();

    // --- Set by the opener before the pager shows ---
    void setPhotos(const QList<PagerPhoto>& photos) override;
    void setOptions(const PhotoPagerOptions& options) override;
    const PhotoPagerOptions& options() const { return options_; }
    // Clamped to the photos (0 with none); jumps there once the view exists.
    void setCurrentPhotoIndex(quint64 index) override;
    void setInitialPageIndex(quint64 index) { setCurrentPhotoIndex(index); }
    // Seconds before the controls hide (0: on the next pass).
    void setDelayToHideElements(unsigned seconds) { delayToHideElements_ = seconds; }
    bool isMyAlbum() const { return options_.isMyAlbum; }
    bool zoomPhotosToFill() const { return options_.zoomPhotosToFill; }

    // --- Photos and pages ---
    std::size_t numberOfPhotos() const { return photos_.size(); }
    AlbumPhotoPtr photoAtIndex(std::size_t index) const;
    std::size_t currentIndex() const { return currentIndex_; }
    void addPhoto(AlbumPhotoPtr photo);
    void reloadData();
    // The photo's picture, or null after asking it to load.
    platform::Image imageForPhoto(const AlbumPhotoPtr& photo) const;
    void jumpToPageAtIndex(std::size_t index, bool animated);
    void showPreviousPhotoAnimated(bool animated);
    void showNextPhotoAnimated(bool animated);
    void gotoPreviousPage() { showPreviousPhotoAnimated(false); }
    void gotoNextPage() { showNextPhotoAnimated(false); }
    // Selection is not kept by this pager: always false, and setting it does nothing.
    bool photoIsSelectedAtIndex(std::size_t /*index*/) const { return false; }
    void setPhotoSelected(bool /*selected*/, std::size_t /*index*/) {}
    void returnClick();

    // --- Grid ---
    void showGrid(bool animated);
    void showGridAnimated() { showGrid(true); }
    void hideGrid();
    void showGridInit();
    void getUserAlbum();
    // Uploads a picture to the own album in the album's order; `answered`
    // (bound to its owner) then gets the answer.
    using UploadAnswered = std::function<void(const std::optional<ModeUploadPhoto>& answer,
                                              const std::optional<ApiError>& error)>;
    void uploadPhoto(const QImage& image, UploadAnswered answered);
    AlbumGridController* grid() const { return grid_.get(); }

    // --- Controls (navigation bar, toolbar, captions) ---
    void setControlsHidden(bool hidden, bool animated, bool permanent);
    void hideControlsAfterDelay();
    void cancelControlHiding();
    void hideControls() { setControlsHidden(true, false, false); }
    void toggleControls();
    bool areControlsHidden() const;
    bool isControlHidingPending() const;
    bool prefersStatusBarHidden() const override;
    void doneButtonPressed();

    // --- Delayed calls aimed at the pager (the toggle after a single tap) ---
    void performAfter(double seconds, std::function<void()> call);
    void cancelDelayedCalls() { delayedCalls_.reset(); }

    // --- Parts, for the pages, the grid and tests ---
    platform::ScrollView* pagingScrollView() const { return pagingScrollView_.get(); }
    platform::Label* pageCounter() const { return labelNum_.get(); }
    platform::Toolbar* toolbar() const { return toolbar_.get(); }
    const std::set<std::shared_ptr<AlbumZoomView>>& visiblePages() const { return visiblePages_; }
    std::size_t recycledPageCount() const { return recycledPages_.size(); }
    AlbumZoomView* pageDisplayedAtIndex(std::size_t index) const;
    QRectF frameForPageAtIndex(std::size_t index) const;
    QRectF frameForPagingScrollView() const;
    QRectF frameForCaptionView(const platform::View& caption, std::size_t index) const;
    // Runs before every layout of the view.
    void layoutVisiblePages();
    void tilePages();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(platform::ViewController* parent) override;
    void didMoveToParentViewController(platform::ViewController* parent) override;

  private:
    void performLayout();
    void makeToolbar();
    void addSwipeToDismiss();
    void buildToolbarItems();
    void updateNavigation();
    void didStartViewingPageAtIndex(std::size_t index);
    void loadAdjacentPhotosIfNecessary(const AlbumPhotoPtr& photo);
    void handlePhotoLoadingDidEnd(const void* photo);
    void configurePage(AlbumZoomView& page, std::size_t index);
    void addCaptionFor(AlbumZoomView& page, std::size_t index);
    void recycleOffscreenPages(std::size_t first, std::size_t last);
    void placeGridAndPages(bool startOnGrid, bool showing);
    void animateControls(bool hidden, bool animated);
    QRectF frameForToolbar() const;
    std::size_t pageIndexAtCentre() const;

    void scrollViewDidScroll(platform::ScrollView&) override;
    void scrollViewWillBeginDragging(platform::ScrollView&) override;
    void scrollViewDidEndDecelerating(platform::ScrollView&) override;

    std::vector<AlbumPhotoPtr> photos_;
    PhotoPagerOptions options_;
    unsigned delayToHideElements_ = 0;
    std::size_t currentIndex_ = 0;
    std::size_t previousPageIndex_ = kNoIndex;
    std::set<std::shared_ptr<AlbumZoomView>> visiblePages_;
    std::set<std::shared_ptr<AlbumZoomView>> recycledPages_;
    std::shared_ptr<platform::ScrollView> pagingScrollView_;
    std::shared_ptr<platform::Label> labelNum_;
    std::shared_ptr<platform::Toolbar> toolbar_;
    std::shared_ptr<platform::BarButtonItem> gridButton_;
    std::shared_ptr<platform::BarButtonItem> previousButton_;
    std::shared_ptr<platform::BarButtonItem> nextButton_;
    std::shared_ptr<platform::BarButtonItem> doneButton_;
    std::shared_ptr<AlbumGridController> grid_;
    QPointF currentGridContentOffset_{0, std::numeric_limits<double>::max()};
    std::shared_ptr<platform::Timer> controlVisibilityTimer_;
    bool performingLayout_ = false;
    bool viewIsActive_ = false;
    bool viewHasAppearedInitially_ = false;
    bool skipNextPagingScrollViewPositioning_ = false;
    bool hasBelongedToParent_ = false;
    bool statusBarShouldBeHidden_ = false;
    bool leaveStatusBarAlone_ = false;
    platform::Application::StatusBarStyle previousStatusBarStyle_ =
        platform::Application::StatusBarStyle::Default;
    QRectF previousLayoutBounds_;
    platform::Lifetime delayedCalls_;
    // The own album's read and the grid's uploads.
    RecordOrder<held::OwnAlbum, QList<ModeAlbumPhoto>> album_;
};
