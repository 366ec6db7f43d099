#pragma once

#include <QPointF>
#include <QSizeF>

#include <limits>
#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "ViewControllers/Albums/AlbumPhoto.h"

class AlbumPhotoPager;
struct ModeUploadPhoto;
struct ApiError;

// The pager's thumbnail grid: a square tile per photo in the pager's order
// (3 a row on a portrait phone), over the pages. A tap on a tile makes its
// photo the current page and slides the grid away.
//
// On one's own album the grid ends with the add tile ("请添加照片"): it
// offers to take a photo (only where there is a camera) or pick one, which
// is cropped and uploaded; a stored photo becomes the last photo tile,
// captioned "正在审核中" while under review. A failed upload (no answer, a
// refusal, or an answer that names no stored picture) adds nothing and
// says why in a toast.
//
// Made and dropped by its pager, which it refers to weakly; upload answers
// end with the grid. Main thread only.
class AlbumGridController : public platform::ViewController,
                            private platform::CollectionViewDataSource,
                            private platform::CollectionViewDelegate,
                            private CameraManagerDelegate {
  public:
    static constexpr double kMargin = 5;
    static constexpr double kGutter = 3;
    static constexpr const char* kAddCaption = "请添加照片";
    static constexpr const char* kNetworkError = "请检查网络";
    static constexpr const char* kUploadFailed = "上传失败";

    AlbumGridController();
    ~AlbumGridController() override;

    std::shared_ptr<AlbumPhotoPager> browser() const { return browser_.lock(); }
    void setBrowser(const std::shared_ptr<AlbumPhotoPager>& pager) { browser_ = pager; }
    bool selectionMode() const { return selectionMode_; }
    void setSelectionMode(bool on) { selectionMode_ = on; }
    // (0, the largest double) means none.
    void setInitialContentOffset(const QPointF& offset) { initialContentOffset_ = offset; }

    platform::CollectionView* collectionView() const { return collectionView_.get(); }
    const AlbumPhotoPtr& photoAdmin() const { return photoAdmin_; }
    CameraManager* camera() const { return camera_.get(); }
    // Tiles a row for a view of this size (landscape when wider than high).
    static int columnsFor(const QSizeF& viewSize);
    // The side of a square tile for a view of this size.
    static double tileSideFor(const QSizeF& viewSize);

    // Opens the take-or-pick sheet.
    void userPortrait();
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;
    // An upload's answer (no record: the error).
    void uploadAnswered(const std::optional<ModeUploadPhoto>& answer,
                        const std::optional<ApiError>& error);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutGrid();
    int numberOfItems(platform::CollectionView&, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(
        platform::CollectionView&, const platform::IndexPath& indexPath) override;
    QSizeF sizeForItem(platform::CollectionView&, const platform::IndexPath&) override;
    void didSelectItem(platform::CollectionView&, const platform::IndexPath& indexPath) override;
    void didEndDisplayingCell(platform::CollectionView&, platform::CollectionViewCell& cell,
                              const platform::IndexPath&) override;

    std::weak_ptr<AlbumPhotoPager> browser_;
    bool selectionMode_ = false;
    QPointF initialContentOffset_{0, std::numeric_limits<double>::max()};
    bool positioned_ = false;
    AlbumPhotoPtr photoAdmin_;
    std::unique_ptr<CameraManager> camera_;
    std::shared_ptr<platform::CollectionView> collectionView_;
};
