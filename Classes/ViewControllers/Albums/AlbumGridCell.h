#pragma once

#include <cstddef>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/CollectionViewCell.h"
#include "ViewControllers/Albums/AlbumPhoto.h"

class AlbumGridController;
class AlbumProgressRing;

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// One square tile of the album grid: the photo's picture (aspect fill), a
// progress ring while it loads, the error image when it cannot be loaded,
// and the photo's caption in white on a dark strip along the bottom edge
// ("正在审核中", "请添加照片"). It follows its photo's loading notifications for as long as
// it lives; the grid it names is not owned. Main thread only.
class AlbumGridCell : public platform::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "GridCell";

    explicit AlbumGridCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
    ~AlbumGridCell() override;

    const AlbumPhotoPtr& photo() const { return photo_; }
    void setPhoto(const AlbumPhotoPtr& photo);
    void setGridController(AlbumGridController* grid) { gridController_ = grid; }
    std::size_t index() const { return index_; }
    void setIndex(std::size_t index) { index_ = index; }
    void setSelectionMode(bool on) { selectionMode_ = on; }
    void setIsSelected(bool selected);

    void displayImage();
    void showImageFailure();

    platform::ImageView* imageView() const { return imageView_.get(); }
    AlbumProgressRing* progressRing() const { return ring_.get(); }
    platform::View* failureView() const;
    platform::Label* lableMessage() const { return lableMessage_.get(); }
    platform::Button* selectedButton() const { return selectedButton_.get(); }

    void setHighlighted(bool highlighted) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

  private:
    void showLoadingState();
    void loadingEnded();

    AlbumGridController* gridController_ = nullptr;
    std::size_t index_ = 0;
    AlbumPhotoPtr photo_;
    bool selectionMode_ = false;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<AlbumProgressRing> ring_;
    std::shared_ptr<platform::ImageView> failureView_;
    std::shared_ptr<platform::Button> selectedButton_;
    std::shared_ptr<platform::Label> lableMessage_;
    platform::Lifetime lifetime_;
};
