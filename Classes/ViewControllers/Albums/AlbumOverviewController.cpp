/*
 * Runs the gallery's root grid: a collection view whose cells come from the presenter when there
 * is one, and from its own entry list otherwise. Taps and pinches on a cell push an image viewer
 * on the presenter. A tap on the add tile opens the camera manager instead, and the image it
 * returns comes back through updateAvatarWithImage. Each upload first opens a write on the album
 * order; its answer either fails that write with a toast, or accepts it with a merge step and then
 * appends a new item to the entries and reloads the grid.
 */
#include "ViewControllers/Albums/AlbumOverviewController.h"

#include <algorithm>

#include "App/AppManager.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/PinchGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Views/Accessibility.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumImageViewer.h"
#include "ViewControllers/Albums/AlbumPhotoItem.h"
#include "ViewControllers/Albums/AlbumPreviewCell.h"

using platform::View;

namespace {

// A pinch spread this far (its scale over 5) opens the viewer for good.
constexpr double kPinchOpenRatio = 5;
constexpr double kPinchStartFactor = 0.125;

}  // namespace

AlbumOverviewController::AlbumOverviewController()
    : galleryItems_(std::make_shared<QList<platform::GalleryItemPtr>>()) {}

AlbumOverviewController::~AlbumOverviewController() = default;

platform::GalleryPresenter* AlbumOverviewController::presenter() const {
    return dynamic_cast<platform::GalleryPresenter*>(navigationController());
}

void AlbumOverviewController::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    collectionView_ = View::make<platform::CollectionView>(
        QRectF(QPointF(), bounds.size()), platform::GalleryUiSettings::defaultLayout());
    platform::Accessibility::setIdentifier(*collectionView_, QStringLiteral("gallery.overview"));
    root->addSubview(collectionView_);
    setView(root);
}

void AlbumOverviewController::viewDidLoad() {
    // The camera manager is made once the view exists, and it reports back to this controller as
    // its delegate.
    camera_ = std::make_unique<CameraManager>();
    camera_->setDelegate(this);
    camera_->setController(self());
    setTitle(kTitle);
    // Without a presenter the grid keeps the default layout on white and keeps its own empty list.
    if (platform::GalleryPresenter* gallery = presenter()) {
        AppManager::share().setNavigationBarColor(gallery);
        collectionView_->setLayout(gallery->uiSettings().portraitLayout);
        collectionView_->setBackgroundColor(gallery->uiSettings().overviewBackground);
        // Takes the presenter's list object itself, so items appended after an upload show up
        // there as well.
        galleryItems_ = gallery->galleryItems();
        gallery->navigationBar().setTintColor(Qt::black);
    } else {
        collectionView_->setBackgroundColor(Qt::white);
    }
    auto stop = platform::BarButtonItem::withSystemItem(platform::BarButtonItem::SystemItem::Stop,
                                                        [this] { donePressed(); });
    stop->setTintColor(Qt::black);
    navigationItem().setLeftBarButtonItem(stop);
    // Registration must come before reloadData, because cellForItem dequeues with this identifier.
    collectionView_->registerCell(
        QLatin1String(AlbumPreviewCell::kReuseIdentifier),
        [](const QString& id) { return View::make<AlbumPreviewCell>(id); });
    collectionView_->setAlwaysBounceVertical(true);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->reloadData();
}

void AlbumOverviewController::viewDidAppear(bool) {
    if (platform::GalleryPresenter* gallery = presenter()) {
        gallery->navigationBar().setTintColor(Qt::blue);
    }
}

void AlbumOverviewController::setGalleryItems(platform::GalleryItemList items) {
    galleryItems_ = items ? std::move(items) : std::make_shared<QList<platform::GalleryItemPtr>>();
}

void AlbumOverviewController::reloadData() {
    if (collectionView_) {
        collectionView_->reloadData();
    }
}

int AlbumOverviewController::numberOfItems(platform::CollectionView&, int) {
    platform::GalleryPresenter* gallery = presenter();
    // The count follows the presenter when there is one, while taps are checked against the local
    // list; after viewDidLoad both are the same list.
    return gallery ? gallery->numberOfItems() : int(galleryItems_->size());
}

std::shared_ptr<platform::CollectionViewCell> AlbumOverviewController::cellForItem(
    platform::CollectionView& grid, const platform::IndexPath& indexPath) {
    auto cell = grid.dequeueReusableCell<AlbumPreviewCell>(
        QLatin1String(AlbumPreviewCell::kReuseIdentifier));
    platform::GalleryPresenter* gallery = presenter();
    const int row = indexPath.item();
    // Past the end of the local list, the cell gets a null item.
    cell->setGalleryItem(gallery
                             ? gallery->itemForIndex(row)
                             : (row < galleryItems_->size() ? galleryItems_->at(row) : nullptr));
    // The block is replaced on every dequeue, so a reused cell reports the index path it now
    // shows.
    cell->setPinchBlock(platform::boundTo(
        this,
        [this, indexPath](platform::GestureRecognizer& pinch) { pinched(pinch, indexPath); }));
    return cell;
}

AlbumPreviewCell* AlbumOverviewController::cellAt(int index) const {
    // Null when the grid has no cell at that index or the cell is of another type.
    return dynamic_cast<AlbumPreviewCell*>(
        collectionView_->cellForItem(platform::IndexPath::forRow(index, 0)));
}

void AlbumOverviewController::didSelectItem(platform::CollectionView& grid,
                                            const platform::IndexPath& indexPath) {
    grid.deselectItem(indexPath);
    pushToImageViewerForIndexPath(indexPath);
}

void AlbumOverviewController::pushToImageViewerForIndexPath(const platform::IndexPath& indexPath) {
    const int row = indexPath.item();
    // Rows outside the local list do nothing.
    if (row < 0 || row >= galleryItems_->size()) {
        return;
    }
    if (AlbumPhotoItem::isAddTile(galleryItems_->at(row))) {
        camera_->userPortrait();
        return;
    }
    // The viewer gets its own copy without a leading add tile, so its pages and title count only
    // photos; the page index shifts down to match, so row 3 becomes page 2.
    auto copy = std::make_shared<QList<platform::GalleryItemPtr>>(*galleryItems_);
    int page = row;
    if (AlbumPhotoItem::isAddTile(copy->first())) {
        copy->removeFirst();
        page = row - 1;
    }
    if (platform::GalleryPresenter* gallery = presenter()) {
        gallery->pushViewController(std::make_shared<AlbumImageViewer>(copy, page), true);
    }
}

void AlbumOverviewController::pinched(platform::GestureRecognizer& recognizer,
                                      const platform::IndexPath& indexPath) {
    // Precondition: the recognizer is a pinch; the cast is not checked.
    auto& pinch = static_cast<platform::PinchGestureRecognizer&>(recognizer);
    using State = platform::GestureRecognizer::State;
    platform::GalleryPresenter* gallery = presenter();
    if (!gallery) {
        return;
    }
    if (pinch.state() == State::Began) {
        // Only an outward pinch opens a viewer, and only one at a time: while the weak pointer
        // still holds a viewer, another pinch is ignored.
        if (pinch.scale() <= 1 || !pinchedViewer_.expired()) {
            return;
        }
        lastPoint_ = pinch.locationInView(view().get());
        startScale_ = pinch.scale() * kPinchStartFactor;
        // Unlike a tap, this viewer shares the overview's list itself, add tile included, and
        // opens at the cell's own row.
        auto viewer = std::make_shared<AlbumImageViewer>(galleryItems_, indexPath.item());
        pinchedViewer_ = viewer;
        gallery->pushViewController(viewer, true);
    } else if (pinch.state() == State::Changed) {
        lastPoint_ = pinch.locationInView(view().get());
    } else if (pinch.state() == State::Ended || pinch.state() == State::Cancelled) {
        auto viewer = pinchedViewer_.lock();
        // Reset at the end of every gesture, so the next pinch can open a new viewer.
        pinchedViewer_.reset();
        // A pinch that ends at scale 2.5 or less closes the viewer: scale 2 gives 2/5 = 0.4, which
        // is at most 0.5, so the viewer is popped, while scale 3 gives 0.6 and it stays. The pop
        // happens only while that viewer is still on top, so a viewer already left is not popped
        // twice.
        if (viewer && pinch.scale() / kPinchOpenRatio <= 0.5 &&
            gallery->topViewController() == viewer.get()) {
            gallery->popViewController(true);
        }
    }
}

void AlbumOverviewController::donePressed() {
    platform::GalleryPresenter* gallery = presenter();
    if (gallery && gallery->finishCallback()) {
        // Nothing is on screen to hand back, so page 0 and an empty image are passed.
        gallery->finishCallback()(0, platform::Image(), platform::GalleryDismissTransition{0, true},
                                  1);
    }
}

void AlbumOverviewController::updateAvatarWithImage(const platform::Image& image, bool) {
    // Every picture the camera manager hands over is uploaded.
    uploadPhotos(image);
}

void AlbumOverviewController::uploadPhotos(const platform::Image& image) {
    // The write is opened before sending and captured by the callback, so the answer fails or
    // accepts that same write.
    const auto write = album_.write();
    HttpClientUtil::uploadPhotos(
        write, image.bitmap(),
        platform::boundTo(this, [this, write](const std::optional<ModeUploadPhoto>& answer,
                                              const std::optional<ApiError>& error) {
            uploaded(write, answer, error);
        }));
}

void AlbumOverviewController::uploaded(const Write<held::OwnAlbum>& write,
                                       const std::optional<ModeUploadPhoto>& answer,
                                       const std::optional<ApiError>& error) {
    // A transport error or a missing answer fails the write with a generic network message.
    if (error || !answer) {
        album_.writeFailed(write);
        Show::showNotification(this, QStringLiteral("网络连接错误"));
        return;
    }
    // An answer that stored nothing fails the write and shows the server's reason, or a default
    // text when the reason is empty.
    if (!answer->stored()) {
        album_.writeFailed(write);
        Show::showNotification(this, answer->error_reason.isEmpty() ? QStringLiteral("上传失败")
                                                                    : answer->error_reason);
        return;
    }
    // A read of the album asked before the upload keeps the photo.
    album_.writeAccepted(write, [photo = answer->albumPhoto()](QList<ModeAlbumPhoto>& photos) {
        // The stored photo is appended only if no photo with its id is listed, so a read that
        // already returned it does not list it twice.
        const bool listed = std::any_of(photos.cbegin(), photos.cend(),
                                        [&](const ModeAlbumPhoto& p) { return p.id == photo.id; });
        if (!listed) {
            photos.append(photo);
        }
    });
    // The tile prefers the small picture's URL and falls back to the big one when small is empty.
    auto item = AlbumPhotoItem::itemWithURL(answer->small.isEmpty() ? answer->big : answer->small,
                                            platform::GalleryItem::Type::Image);
    item->image_auth = answer->image_auth;
    // An image_auth of 0 gets the under-review caption; any other value leaves the caption unset.
    if (answer->image_auth == 0) {
        item->descriptionString = AlbumPhotoItem::kUnderReviewCaption;
    }
    // Appends to the shared entry list, which the presenter also holds, then reloads the grid so
    // the new tile appears.
    galleryItems_->append(item);
    collectionView_->reloadData();
}
