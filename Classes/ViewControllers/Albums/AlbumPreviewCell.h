#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Views/CollectionViewCell.h"

class WebImageView;

namespace platform {
class Label;
}  // namespace platform

// One tile of the gallery overview: the entry's picture (its own, or the
// thumbnail at its address) over a light grey ground, with the entry's
// caption along the bottom when it has one. A pinch on the thumbnail calls
// the pinch block with its recogniser. Main thread only.
class AlbumPreviewCell : public platform::CollectionViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "preview";
    using PinchBlock = std::function<void(platform::GestureRecognizer&)>;

    explicit AlbumPreviewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    void setGalleryItem(const platform::GalleryItemPtr& item);
    void setPinchBlock(PinchBlock block) { pinchBlock_ = std::move(block); }

    WebImageView* thumbnail() const { return thumbnail_.get(); }
    // The caption on show, "" when there is none.
    QString caption() const;

    void prepareForReuse() override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<WebImageView> thumbnail_;
    std::shared_ptr<platform::Label> label_;
    PinchBlock pinchBlock_;
};
