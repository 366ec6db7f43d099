/*
 * Grid view of the pager's photos with an add tile for the owner's album. The root view calls
 * layoutGrid on each pass, which sizes square tiles for the orientation. On the first pass only,
 * it restores the offset and scrolls to the pager's current photo. Tiles are filled from the
 * pager, and choosing one either opens the camera to upload or returns to the pager at that photo.
 * An upload answer adds the new photo to the pager and reloads the grid.
 */
#include "ViewControllers/Albums/AlbumGridController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumGridCell.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"

using platform::View;

namespace {

const QColor kGridBackground(238, 238, 238);

// The grid's root: lays the collection view out with each layout pass.
class GridRootView : public View {
  public:
    explicit GridRootView(std::function<void()> layout) : layout_(std::move(layout)) {}
    void layoutSubviews() override {
        if (layout_) {
            layout_();
        }
    }

  private:
    std::function<void()> layout_;
};

}  // namespace

// The add tile's photo is built once with a bundled picture and the add caption. It is not part of
// the pager's photos.
AlbumGridController::AlbumGridController()
    : photoAdmin_(AlbumPhoto::withImage(platform::Image::named(QStringLiteral("_addphoto2")),
                                        QString::fromUtf8(kAddCaption))) {}

AlbumGridController::~AlbumGridController() = default;

// Portrait always gets 3 columns. Landscape gets 4 when the screen's longer side is 480, and 5
// otherwise.
int AlbumGridController::columnsFor(const QSizeF& viewSize) {
    const bool landscape = viewSize.width() > viewSize.height();
    if (!landscape) {
        return 3;
    }
    const QSize screen = platform::DeviceInfo::screenSize();
    return std::max(screen.width(), screen.height()) == 480 ? 4 : 5;
}

double AlbumGridController::tileSideFor(const QSizeF& viewSize) {
    const int columns = columnsFor(viewSize);
    // The free width is the view's width less the gaps between columns and a margin at each edge.
    // With 3 columns that is two gutters and two margins.
    const double free = viewSize.width() - kGutter * (columns - 1) - 2 * kMargin;
    // Flooring makes the tiles and gutters fit the row without overrunning it. The division is
    // rounded to float before the floor.
    return std::floor(static_cast<float>(free / columns));
}

void AlbumGridController::loadView() {
    // The layout callback is bound to this controller's lifetime, and each root layout pass runs
    // layoutGrid.
    setView(View::make<GridRootView>(platform::boundTo(this, [this] { layoutGrid(); })));
    view()->setFrame(screenBounds());
}

void AlbumGridController::viewDidLoad() {
    camera_ = std::make_unique<CameraManager>();
    camera_->setDelegate(this);
    camera_->setController(self());
    // The flow layout spaces tiles by the gutter and insets the section by the margin on all
    // sides, which matches the width that tileSideFor assumes.
    platform::FlowLayout layout;
    layout.minimumInteritemSpacing = kGutter;
    layout.minimumLineSpacing = kGutter;
    layout.sectionInset = platform::EdgeInsets{kMargin, kMargin, kMargin, kMargin};
    collectionView_ = View::make<platform::CollectionView>(view()->bounds(), layout);
    collectionView_->registerCell(QLatin1String(AlbumGridCell::kReuseIdentifier),
                                  [](const QString& id) { return View::make<AlbumGridCell>(id); });
    collectionView_->setAlwaysBounceVertical(true);
    collectionView_->setBackgroundColor(kGridBackground);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    view()->setBackgroundColor(kGridBackground);
    view()->addSubview(collectionView_);
}

void AlbumGridController::layoutGrid() {
    collectionView_->setFrame(view()->bounds());
    // The top inset is one gutter plus the bottom of the navigation bar, when there is one, so the
    // first row starts below the bar.
    double top = kGutter;
    if (platform::NavigationController* nav = navigationController()) {
        const QRectF bar = nav->navigationBar().frame();
        top += bar.y() + bar.height();
    }
    platform::EdgeInsets inset = collectionView_->contentInset();
    inset.top = top;
    collectionView_->setContentInset(inset);
    platform::FlowLayout layout = collectionView_->layout();
    const double side = tileSideFor(view()->bounds().size());
    // The layout is replaced only when the side changes, so repeated passes in one orientation
    // leave it untouched.
    if (layout.itemSize != QSizeF(side, side)) {
        layout.itemSize = QSizeF(side, side);
        collectionView_->setLayout(layout);
    }
    if (positioned_) {
        return;
    }
    // The first layout restores where the grid was left, then makes sure the
    // current photo's tile is in view.
    positioned_ = true;
    // An initial offset whose y is the largest double counts as none set, and the grid then starts
    // at the top of the inset.
    collectionView_->setContentOffset(
        initialContentOffset_.y() != std::numeric_limits<double>::max() ? initialContentOffset_
                                                                        : QPointF(0, -top));
    const auto pager = browser();
    // Scrolling is skipped on an empty album, where no item exists at the current index.
    if (pager && pager->numberOfPhotos() > 0) {
        collectionView_->scrollToItem(
            platform::IndexPath{0, static_cast<int>(pager->currentIndex())}, false);
    }
}

// Visible tiles stop their photos' loading as the grid leaves the screen.
void AlbumGridController::viewWillDisappear(bool /*animated*/) {
    for (platform::CollectionViewCell* cell : collectionView_->visibleCells()) {
        if (auto* tile = dynamic_cast<AlbumGridCell*>(cell); tile && tile->photo()) {
            tile->photo()->cancelAnyLoading();
        }
    }
}

int AlbumGridController::numberOfItems(platform::CollectionView& /*view*/, int /*section*/) {
    const auto pager = browser();
    if (!pager) {
        return 0;
    }
    // The owner's album has one more item than it has photos: the add tile, last. For example, 4
    // photos give 5 items, and item 4 is the add tile.
    return static_cast<int>(pager->numberOfPhotos()) + (pager->isMyAlbum() ? 1 : 0);
}

std::shared_ptr<platform::CollectionViewCell> AlbumGridController::cellForItem(
    platform::CollectionView& view, const platform::IndexPath& indexPath) {
    auto tile =
        view.dequeueReusableCell<AlbumGridCell>(QLatin1String(AlbumGridCell::kReuseIdentifier));
    const auto pager = browser();
    const auto index = static_cast<std::size_t>(indexPath.item());
    AlbumPhotoPtr photo;
    // The add tile is the item just past the last photo. Its selection state is never set.
    if (pager && pager->isMyAlbum() && index == pager->numberOfPhotos()) {
        photo = photoAdmin_;
    } else if (pager) {
        photo = pager->photoAtIndex(index);
        tile->setIsSelected(pager->photoIsSelectedAtIndex(index));
    }
    tile->setPhoto(photo);
    tile->setGridController(this);
    tile->setSelectionMode(selectionMode_);
    tile->setIndex(index);
    // A photo whose picture the pager already has is shown at once. Otherwise a load starts, and
    // the tile's observers follow its progress and end.
    if (pager && photo) {
        if (!pager->imageForPhoto(photo).isNull()) {
            tile->displayImage();
        } else {
            photo->loadUnderlyingImageAndNotify();
        }
    }
    return tile;
}

QSizeF AlbumGridController::sizeForItem(platform::CollectionView& /*view*/,
                                        const platform::IndexPath& /*indexPath*/) {
    const double side = tileSideFor(view()->bounds().size());
    return {side, side};
}

void AlbumGridController::didSelectItem(platform::CollectionView& view,
                                        const platform::IndexPath& indexPath) {
    view.deselectItem(indexPath);
    const auto pager = browser();
    if (!pager) {
        return;
    }
    const auto index = static_cast<std::size_t>(indexPath.item());
    // Choosing the add tile opens the camera. Any other tile becomes the pager's current photo and
    // the grid closes.
    if (pager->isMyAlbum() && index == pager->numberOfPhotos()) {
        userPortrait();
        return;
    }
    pager->setCurrentPhotoIndex(index);
    pager->hideGrid();
}

// Tiles scrolled away stop loading their photos.
void AlbumGridController::didEndDisplayingCell(platform::CollectionView& /*view*/,
                                               platform::CollectionViewCell& cell,
                                               const platform::IndexPath& /*indexPath*/) {
    if (auto* tile = dynamic_cast<AlbumGridCell*>(&cell); tile && tile->photo()) {
        tile->photo()->cancelAnyLoading();
    }
}

void AlbumGridController::userPortrait() {
    camera_->userPortrait();
}

// The camera's picture is uploaded through the pager. The answer only comes back to uploadAnswered
// while this controller lives.
void AlbumGridController::updateAvatarWithImage(const platform::Image& image, bool /*animated*/) {
    const auto pager = browser();
    if (!pager) {
        return;
    }
    // In the pager's order of its album.
    pager->uploadPhoto(image.bitmap(),
                       platform::boundTo(this, [this](const std::optional<ModeUploadPhoto>& answer,
                                                      const std::optional<ApiError>& error) {
                           uploadAnswered(answer, error);
                       }));
}

void AlbumGridController::uploadAnswered(const std::optional<ModeUploadPhoto>& answer,
                                         const std::optional<ApiError>& error) {
    const auto pager = browser();
    if (!pager) {
        return;
    }
    // Transport failures and empty answers both show the network error on the pager.
    if (error || !answer) {
        Show::showNotification(pager.get(), QString::fromUtf8(kNetworkError));
        return;
    }
    // A reason from the server is shown when it is not blank, otherwise the generic upload
    // failure.
    if (!answer->stored()) {
        // A refusal, or an answer that names no stored picture: nothing to show.
        Show::showNotification(pager.get(), Util::isBlank(answer->error_reason)
                                                ? QString::fromUtf8(kUploadFailed)
                                                : answer->error_reason);
        return;
    }
    // The new photo loads from the big image's path. An image_auth of 0 gives it the review
    // caption.
    pager->addPhoto(AlbumPhoto::withURL(
        Util::getImagePath(answer->big),
        answer->image_auth == 0 ? QString::fromUtf8(AlbumPhotoPager::kReviewCaption) : QString()));
    // Reloading picks up the extra item, and the add tile moves to the end again.
    collectionView_->reloadData();
}
