/*
 * Builds one zoomable viewer page: a scroll view that is its own delegate around a web image view,
 * which shows the item's in-memory image when it has one and otherwise loads its URL; a null item
 * leaves it empty, and zooming acts on that image view.
 */
#include "ViewControllers/Albums/AlbumImagePage.h"

#include "UIExtensions/ImageCache/WebImageView.h"

AlbumImagePage::AlbumImagePage(const QRectF& frame, platform::GalleryItemPtr item, int pageIndex)
    : platform::ScrollView(frame), pageIndex_(pageIndex) {
    setDelegate(this);
    setMinimumZoomScale(1);
    setMaximumZoomScale(kMaximumZoom);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    imageView_ = View::make<WebImageView>(QRectF(QPointF(), frame.size()));
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    if (item && !item->image.isNull()) {
        imageView_->setImageWithURL(QString(), item->image);
    } else if (item) {
        imageView_->setImageWithURL(item->URLString);
    }
    addSubview(imageView_);
    setContentSize(frame.size());
}

void AlbumImagePage::layoutSubviews() {
    platform::ScrollView::layoutSubviews();
    // While zoomed in, the zoom owns the image view's frame and the content size, so both are left
    // alone; at scale 1 or below they follow the bounds.
    if (zoomScale() <= 1) {
        imageView_->setFrame(QRectF(QPointF(), bounds().size()));
        setContentSize(bounds().size());
    }
}

platform::View* AlbumImagePage::viewForZoomingInScrollView(platform::ScrollView&) {
    return imageView_.get();
}
