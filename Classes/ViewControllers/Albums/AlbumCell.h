#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/CollectionViewCell.h"

struct ModeAlbumPhoto;
class WebImageView;

namespace platform {
class Label;
}  // namespace platform

// One tile of the member's own album: the photo's thumbnail with its review
// caption along the bottom, or the add tile. A long press (0.5 s) on the
// picture calls the delete block the screen set for the tile. Main thread
// only.
class AlbumCell : public platform::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kMinimumPress = 0.5;

    explicit AlbumCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    // The thumbnail at the photo's small address and the caption of its
    // review state: under review and rejected show theirs, approved and an
    // unknown state none.
    void showPhoto(const ModeAlbumPhoto& photo);
    // The add-tile picture, without a caption.
    void showAddTile();

    void setAlbumDeleteBlock(std::function<void()> block) { albumDeleteBlock_ = std::move(block); }
    void longGestureAction();

    WebImageView* albumImageView() const { return albumImageView_.get(); }
    platform::Label* label() const { return label_.get(); }
    // The caption on show, "" when hidden.
    QString caption() const;

    void layoutSubviews() override;

  private:
    std::shared_ptr<WebImageView> albumImageView_;
    std::shared_ptr<platform::Label> label_;
    std::function<void()> albumDeleteBlock_;
};
