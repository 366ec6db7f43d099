#pragma once

#include <QPointF>

#include <memory>
#include <optional>

#include "Models/Profiles/ModeAlbumPhoto.h"
#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "Util/HeldRecords.h"
#include "Util/RecordOrder.h"

class AlbumImageViewer;
class AlbumPreviewCell;
struct ModeUploadPhoto;
struct ApiError;

// The gallery's overview, the root page of its presenter: a grid of the
// entries' thumbnails with their captions. A tap opens the image viewer on
// the entry (over the entries without the add tile), a pinch outwards opens
// it over the shared list itself and closes it again unless the fingers
// spread far enough; the add tile takes or picks a picture and uploads it,
// and a stored upload adds its photo at the end. The stop button closes
// the gallery through the presenter's finish callback.
//
// The entries are the presenter's shared list. The gallery's copy of the own
// album is ordered here: its read (AlbumGalleryPresenting::getUserAlbum) and
// the uploads from the add tile go in the overview's order of it. Main thread
// only; answers that arrive after the overview is gone are dropped.
class AlbumOverviewController : public platform::ViewController,
                                public platform::GalleryPage,
                                public platform::CollectionViewDataSource,
                                public platform::CollectionViewDelegate,
                                public CameraManagerDelegate {
  public:
    static inline const QString kTitle = QStringLiteral("全部照片");

    AlbumOverviewController();
    ~AlbumOverviewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void setGalleryItems(platform::GalleryItemList items) override;
    void reloadData() override;
    const platform::GalleryItemList& galleryItems() const { return galleryItems_; }

    // Opens the viewer on the entry at `indexPath`, or the camera choice for
    // the add tile.
    void pushToImageViewerForIndexPath(const platform::IndexPath& indexPath);
    void donePressed();
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;
    void uploadPhotos(const platform::Image& image);

    // The order of the gallery's copy of the own album.
    using Album = RecordOrder<held::OwnAlbum, QList<ModeAlbumPhoto>>;
    Album& album() { return album_; }

    platform::CollectionView* collectionView() const { return collectionView_.get(); }
    AlbumPreviewCell* cellAt(int index) const;

    int numberOfItems(platform::CollectionView&, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(
        platform::CollectionView&, const platform::IndexPath& indexPath) override;
    void didSelectItem(platform::CollectionView&, const platform::IndexPath& indexPath) override;

  private:
    platform::GalleryPresenter* presenter() const;
    void pinched(platform::GestureRecognizer& pinch, const platform::IndexPath& indexPath);
    void uploaded(const Write<held::OwnAlbum>& write, const std::optional<ModeUploadPhoto>& answer,
                  const std::optional<ApiError>& error);

    platform::GalleryItemList galleryItems_;
    std::shared_ptr<platform::CollectionView> collectionView_;
    std::unique_ptr<CameraManager> camera_;
    std::weak_ptr<AlbumImageViewer> pinchedViewer_;
    QPointF lastPoint_;
    double startScale_ = 0;
    Album album_;
};
