// The pager's thumbnail grid and the own-album load that fills it.
#include <algorithm>

#include "Models/Profiles/ModeAlbum.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/ScrollView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumGridController.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"
#include "ViewControllers/Albums/AlbumZoomView.h"

using platform::View;

// Sets the end frames of a grid transition. Showing puts the grid over the whole view and moves
// the pages a full height the opposite way; hiding parks the grid at gridAway and returns the
// pages. For a height of 600 with startOnGrid, the grid's off-screen spot is y = -600 and the
// pages go to y = +600 while it shows.
void AlbumPhotoPager::placeGridAndPages(bool startOnGrid, bool showing) {
    // The grid comes from above (and leaves upwards) when the pager starts on
    // it, from below otherwise; the pages move the other way.
    const double height = view()->bounds().height();
    const double gridAway = startOnGrid ? -height : height;
    const QRectF bounds = view()->bounds();
    const QRectF pages = frameForPagingScrollView();
    if (showing) {
        grid_->view()->setFrame(bounds);
        pagingScrollView_->setFrame(pages.translated(0, -gridAway));
    } else {
        grid_->view()->setFrame(bounds.translated(0, gridAway));
        pagingScrollView_->setFrame(pages);
    }
}

// Does nothing if a grid already exists or the view is not loaded. The new grid starts off-screen
// on the side placeGridAndPages uses. It is attached as a child and added to the view before the
// animation, and it receives didMoveToParentViewController only when the move ends.
void AlbumPhotoPager::showGrid(bool animated) {
    if (grid_ || !isViewLoaded()) {
        return;
    }
    grid_ = std::make_shared<AlbumGridController>();
    grid_->setBrowser(std::static_pointer_cast<AlbumPhotoPager>(shared_from_this()));
    grid_->setSelectionMode(options_.displaySelectionButtons);
    // Restores the scroll position saved by the last hideGrid.
    grid_->setInitialContentOffset(currentGridContentOffset_);
    const double height = view()->bounds().height();
    grid_->view()->setFrame(
        view()->bounds().translated(0, options_.startOnGrid ? -height : height));
    skipNextPagingScrollViewPositioning_ = true;
    addChildViewController(grid_);
    view()->addSubview(grid_->view());
    updateNavigation();
    // The controls are shown with no countdown. As long as grid_ is set, setControlsHidden also
    // refuses any hide.
    setControlsHidden(false, true, true);
    const std::shared_ptr<AlbumGridController> grid = grid_;
    const bool startOnGrid = options_.startOnGrid;
    auto place = [this, startOnGrid] { placeGridAndPages(startOnGrid, true); };
    // The grid is captured by shared pointer, so the completion reaches this grid even if grid_
    // has changed by then.
    auto done = [grid, this](bool) { grid->didMoveToParentViewController(this); };
    if (animated) {
        View::animate(kGridDuration, place, platform::boundTo(this, done));
    } else {
        place();
        done(true);
    }
}

void AlbumPhotoPager::hideGrid() {
    if (!grid_) {
        return;
    }
    // Saves the grid's scroll position so the next showGrid opens at the same place.
    currentGridContentOffset_ = grid_->collectionView()->contentOffset();
    const bool startOnGrid = options_.startOnGrid;
    const double height = view()->bounds().height();
    // The pages first jump a full height to the side opposite the grid's exit, then animate back
    // to their own frame.
    pagingScrollView_->setFrame(
        frameForPagingScrollView().translated(0, startOnGrid ? height : -height));
    // grid_ is emptied before the animation, so updateNavigation and the later setControlsHidden
    // already see no grid. The local pointer keeps the controller alive until the completion
    // detaches it.
    const std::shared_ptr<AlbumGridController> grid = std::move(grid_);
    grid_.reset();
    updateNavigation();
    View::animate(
        kGridDuration,
        [this, grid, startOnGrid, height] {
            grid->view()->setFrame(view()->bounds().translated(0, startOnGrid ? -height : height));
            pagingScrollView_->setFrame(frameForPagingScrollView());
        },
        platform::boundTo(this, [this, grid](bool) {
            grid->willMoveToParentViewController(nullptr);
            grid->view()->removeFromSuperview();
            grid->removeFromParentViewController();
            // The countdown resumes only after the grid has been removed.
            setControlsHidden(false, true, false);
        }));
}

// For the member's own album, the photos are fetched first and the grid opens when the answer
// arrives; for other albums the grid opens at once.
void AlbumPhotoPager::showGridInit() {
    if (options_.isMyAlbum) {
        getUserAlbum();
    } else {
        showGrid(true);
    }
}

// Fetches the album under a read ticket from album_. The outcome goes back through readFailed or
// readAccepted together with that ticket. On success, each listed entry becomes a pager photo from
// its big image path, and entries whose image_auth is 0 get kReviewCaption. After either outcome
// the pager reloads its data and shows the grid without animation.
void AlbumPhotoPager::getUserAlbum() {
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    Parameters parameters;
    const auto read = album_.read();
    HttpClientUtil::getAlbum(
        read, parameters,
        platform::boundTo(this, [this, box, read](std::optional<ModeAlbum> answer,
                                                  std::optional<ApiError> error) {
            box->hide(true);
            box->removeFromView();
            if (error || !answer) {
                album_.readFailed(
                    read, [this] { Show::showNotification(this, QStringLiteral("网络连接错误")); });
            } else {
                album_.readAccepted(
                    read, answer->albums, [this](const QList<ModeAlbumPhoto>& photos) {
                        for (const ModeAlbumPhoto& entry : photos) {
                            addPhoto(AlbumPhoto::withURL(Util::getImagePath(entry.big),
                                                         entry.image_auth == 0
                                                             ? QString::fromUtf8(kReviewCaption)
                                                             : QString()));
                        }
                    });
            }
            reloadData();
            showGrid(false);
        }));
}

// Uploads under a write ticket. An error, a missing answer or an answer that was not stored fails
// the write. Otherwise the new photo is appended to album_'s list unless an entry with its id is
// already there. answered, when set, receives the raw answer and error in every case.
void AlbumPhotoPager::uploadPhoto(const QImage& image, UploadAnswered answered) {
    const auto write = album_.write();
    HttpClientUtil::uploadPhotos(
        write, image,
        platform::boundTo(
            this, [this, write, answered = std::move(answered)](
                      std::optional<ModeUploadPhoto> answer, std::optional<ApiError> error) {
                if (error || !answer || !answer->stored()) {
                    album_.writeFailed(write);
                } else {
                    album_.writeAccepted(
                        write, [photo = answer->albumPhoto()](QList<ModeAlbumPhoto>& photos) {
                            const bool listed = std::any_of(
                                photos.cbegin(), photos.cend(),
                                [&](const ModeAlbumPhoto& p) { return p.id == photo.id; });
                            if (!listed) {
                                photos.append(photo);
                            }
                        });
                }
                if (answered) {
                    answered(answer, error);
                }
            }));
}
