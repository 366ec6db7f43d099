#pragma once

#include <QString>

#include "Platform/Views/ImageView.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

// An image view that shows the picture at an address: the placeholder at
// once, then the picture once the image loader has it. Each address given
// supersedes the one before (a slower earlier answer never replaces a later
// picture); a failed load leaves the placeholder. Loads end with the view.
// Main thread only.
class URLImageView : public platform::ImageView {
  public:
    URLImageView() = default;
    explicit URLImageView(const QRectF& frame) : platform::ImageView(frame) {}

    // Relative server paths are completed with the image host first; an
    // empty address shows only the placeholder.
    void setImageURL(const QString& address, const platform::Image& placeholder);
    QString imageURL() const { return url_; }

  private:
    QString url_;
    ImageLoadTarget target_;
};
