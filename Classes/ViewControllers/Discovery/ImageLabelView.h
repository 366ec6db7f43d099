#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/Image.h"
#include "Platform/Views/View.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// A small icon with a grey text beside it, on the strip of a swipe card.
// The icon (11 × 16) is centred horizontally 33 points down; the text
// (system font 12, 200 wide) ends level with the icon's foot and starts 8
// points in, so it runs past the element's right edge (the strip clips it).
class ImageLabelView : public platform::View {
  public:
    ImageLabelView(const QRectF& frame, const platform::Image& icon, const QString& text);

    platform::ImageView* imageView() const { return imageView_.get(); }
    platform::Label* label() const { return label_.get(); }

  private:
    void constructImageView(const platform::Image& icon);
    void constructLabel(const QString& text);

    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::Label> label_;
};
