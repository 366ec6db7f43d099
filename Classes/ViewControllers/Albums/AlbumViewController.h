#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

#include "Models/Profiles/ModeAlbumPhoto.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "Util/RecordOrder.h"

class AlbumCell;
struct ModeUploadPhoto;
struct ApiError;

// The member's own album: a three-column grid of the member's photos, each
// with its review caption, and an add tile last. The add tile takes or picks
// a picture (the camera only where there is one), lets the member frame it
// and uploads it; a tap on a photo opens the photo pager on that photo over
// the member's refreshed photo list (the list on screen when the refresh
// fails); a long press on a photo asks whether to delete it.
//
// The grid changes only by what the server confirmed: a stored upload puts
// the uploaded photo first, an accepted delete takes the photo out; a
// refusal or a transport error changes nothing and says so in a toast. One
// delete is asked or in flight at a time. The list is loaded once, when the
// view loads; it and the uploads and deletes are ordered by one RecordOrder:
// a list asked before an accepted upload or delete that answers after it
// keeps what that write changed (the uploaded photo first, the deleted one
// out), and a list that fails leaves what the grid holds. The loading box of
// the list ends with its answer, whatever the order makes of it. The photo
// pager opened from here reads the photos from the own record, through the
// session's order of it. Main thread only; answers that arrive after the
// screen is gone are dropped.
class AlbumViewController : public platform::ViewController,
                            public platform::CollectionViewDataSource,
                            public platform::CollectionViewDelegate,
                            public CameraManagerDelegate,
                            public platform::AlertViewDelegate {
  public:
    static constexpr const char* kClassName = "AlbumViewController";

    AlbumViewController();
    ~AlbumViewController() override;

    // The grid's layout on a screen of that width: three tiles of
    // (width - 20) / 3 wide and 1.3 times as high to a line.
    static platform::FlowLayout flowLayout(double screenWidth);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The add tile's choice of camera or library.
    void uploadPhotos();
    // Opens the photo pager on the photo at `index`.
    void transferPhotoBrowser(int index);
    // Asks whether to delete selectDeletePhoto.
    void showAlertView();
    // The framed picture to upload.
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;

    // The photos on show, in grid order (the add tile follows them).
    const QList<ModeAlbumPhoto>& photos() const { return photos_; }
    const std::optional<ModeAlbumPhoto>& selectDeletePhoto() const { return selectDeletePhoto_; }
    platform::CollectionView* collectView() const { return collectView_.get(); }
    AlbumCell* cellAt(int index) const;
    platform::AlertView* confirmation() const { return alert_.get(); }

    int numberOfItems(platform::CollectionView&, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(
        platform::CollectionView&, const platform::IndexPath& indexPath) override;
    QSizeF sizeForItem(platform::CollectionView&, const platform::IndexPath&) override;
    void didSelectItem(platform::CollectionView&, const platform::IndexPath& indexPath) override;

  private:
    using Photos = QList<ModeAlbumPhoto>;
    using Album = RecordOrder<held::OwnAlbum, Photos>;

    void getAlbum();
    // Shows `photos`; from then on the grid ends with the add tile.
    void showPhotos(const Photos& photos);
    // The server took the write `write`: `patch` changes the grid now and
    // every list asked before it that is still to be shown.
    void written(const Write<held::OwnAlbum>& write, const Album::Patch& patch);
    void askToDelete(const ModeAlbumPhoto& photo);
    void uploaded(const Write<held::OwnAlbum>& write, const std::optional<ModeUploadPhoto>& answer,
                  const std::optional<ApiError>& error);
    void deleteSelected();
    void clickedButtonAtIndex(platform::AlertView& alert, int index) override;

    Photos photos_;
    bool loaded_ = false;
    Album album_;  // the list's read, the uploads and the deletes
    std::optional<ModeAlbumPhoto> selectDeletePhoto_;
    std::shared_ptr<platform::CollectionView> collectView_;
    std::shared_ptr<platform::AlertView> alert_;
    std::unique_ptr<CameraManager> camera_;
};
