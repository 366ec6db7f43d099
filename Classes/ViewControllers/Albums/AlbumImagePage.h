#pragma once

#include <memory>

#include "Platform/Screens/GalleryPresenter.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/ScrollViewDelegate.h"

class WebImageView;

// One page of the image viewer: the entry's picture fitted into the page,
// zoomable up to three times. Main thread only.
class AlbumImagePage : public platform::ScrollView, private platform::ScrollViewDelegate {
  public:
    static constexpr double kMaximumZoom = 3;

    AlbumImagePage(const QRectF& frame, platform::GalleryItemPtr item, int pageIndex);

    int pageIndex() const { return pageIndex_; }
    WebImageView* imageView() const { return imageView_.get(); }

    void layoutSubviews() override;

  private:
    platform::View* viewForZoomingInScrollView(platform::ScrollView&) override;

    int pageIndex_;
    std::shared_ptr<WebImageView> imageView_;
};
