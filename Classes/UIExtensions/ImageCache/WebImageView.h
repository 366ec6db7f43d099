#pragma once

#include <QString>

#include "Platform/Views/ImageView.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

// An image view that shows the picture at an address (a path is taken on the
// API's own host, see Util::getImagePath): the placeholder until
// the picture arrives (and after a failed load), then the picture. Loads go
// through ImageLoader; a new address supersedes the load before it, and a
// load ends with the view. Main thread only.
class WebImageView : public platform::ImageView {
  public:
    using platform::ImageView::ImageView;

    void setImageWithURL(const QString& url, const platform::Image& placeholder = platform::Image(),
                         const ImageLoader::Options& options = {});
    QString imageURL() const { return url_; }

  private:
    QString url_;
    ImageLoadTarget target_;
};
