#pragma once

#include <memory>

#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The rows of burn-after-reading pictures ("image_burn"), 128 points: the
// sender's avatar, the time line and a locked placeholder picture (never the
// picture itself). The conversation screen loads them by nib name, fills the
// outlets and makes the picture tappable. Main thread only.
class Image_burnRight : public platform::TableViewCell {
  public:
    static constexpr double kRowHeight = 128;
    static constexpr auto kNibName = "Image_burnRight";

    explicit Image_burnRight(const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    std::shared_ptr<platform::ImageView> _imageAvaterSelf;
    std::shared_ptr<platform::ImageView> _imagePic_burn;
    std::shared_ptr<platform::Label> timeLabel;
    ImageLoadTarget avatarLoad;  // the avatar's picture on its way

    void layoutSubviews() override;
};

class Image_burnCellLeft : public platform::TableViewCell {
  public:
    static constexpr double kRowHeight = 128;
    static constexpr auto kNibName = "Image_burnCellLeft";

    explicit Image_burnCellLeft(const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    std::shared_ptr<platform::ImageView> _imageAvaterOther;
    std::shared_ptr<platform::ImageView> _imagePic_burn;
    std::shared_ptr<platform::Label> timeLabel;
    ImageLoadTarget avatarLoad;  // the avatar's picture on its way

    void layoutSubviews() override;
};
