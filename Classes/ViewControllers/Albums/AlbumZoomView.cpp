/*
 * Shows one album photo in one pager page and lets the member zoom and tap it. setPhoto asks the
 * pager for the picture and either shows it through displayImage or shows the progress ring, which
 * progress notifications from the current photo then move. displayImage places the picture at its
 * natural size, and setMaxMinZoomScalesForCurrentBounds derives the fit, maximum and opening
 * scales from it. layoutSubviews keeps the ring, the error image and the picture centred. Taps go
 * to the pager through a weak pointer, and every call first checks that the pager still exists.
 */
#include "ViewControllers/Albums/AlbumZoomView.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "Platform/Core/Bundle.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"
#include "ViewControllers/Albums/AlbumProgressRing.h"

using platform::View;

namespace {

// Scales come from divisions, so they are compared within a tolerance rather than with ==.
bool sameScale(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

}  // namespace

AlbumZoomView::AlbumZoomView(const std::shared_ptr<AlbumPhotoPager>& pager) : pager_(pager) {
    setBackgroundColor(Qt::black);
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);

    // Covers the whole page and gets the same taps as the picture, so a tap on the black margin
    // acts like a tap on the photo.
    tapView_ = View::make(bounds());
    tapView_->setBackgroundColor(Qt::black);
    tapView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    addTapRecognizers(*tapView_);
    addSubview(tapView_);

    photoImageView_ = View::make<platform::ImageView>();
    photoImageView_->setBackgroundColor(Qt::black);
    // Centre mode with a frame of the picture's own size means the image view never scales the
    // picture; only the zoom scale does.
    photoImageView_->setContentMode(platform::ContentMode::Center);
    photoImageView_->setUserInteractionEnabled(true);
    addTapRecognizers(*photoImageView_);
    addSubview(photoImageView_);

    ring_ = View::make<AlbumProgressRing>();
    addSubview(ring_);

    // Every photo posts progress here; only the current photo_ moves the ring, so a reused page
    // ignores the progress of the photo it showed before.
    platform::NotificationCenter::defaultCenter().addObserver(
        lifetime_, QLatin1String(AlbumPhoto::kProgressNotification),
        [this](const platform::Notification& note) {
            if (photo_ && note.sender == photo_.get()) {
                ring_->setProgress(note.userInfo.value(QStringLiteral("progress")).toFloat());
            }
        });
}

AlbumZoomView::~AlbumZoomView() = default;

void AlbumZoomView::addTapRecognizers(View& view) {
    // The location is taken in this page's coordinates, which is what handleDoubleTap expects.
    auto doubleTap = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer& g) { handleDoubleTap(g.locationInView(this)); });
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { handleSingleTap(); });
    // A double tap must not also close the pager.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    view.addGestureRecognizer(singleTap);
    view.addGestureRecognizer(doubleTap);
}

void AlbumZoomView::setPhoto(const AlbumPhotoPtr& photo) {
    if (!photo && photo_) {
        photo_->cancelAnyLoading();
    }
    photo_ = photo;
    const auto owner = pager();
    const platform::Image image =
        owner && photo_ ? owner->imageForPhoto(photo_) : platform::Image();
    // displayImage returns early while the image view still holds a picture, so a page that shows
    // another photo must first be cleared by prepareForReuse.
    if (!image.isNull()) {
        displayImage();
    } else {
        showLoadingState();
    }
}

void AlbumZoomView::showLoadingState() {
    // Zero scales turn zooming off while there is nothing to zoom; handleDoubleTap also checks for
    // a zero scale before dividing by it.
    setMaximumZoomScale(0);
    setMinimumZoomScale(0);
    ring_->setProgress(0);
    ring_->setHidden(false);
    if (failureView_) {
        failureView_->removeFromSuperview();
        failureView_.reset();
    }
}

void AlbumZoomView::displayImage() {
    if (!photo_ || !photoImageView_->image().isNull()) {
        return;
    }
    // The scale is reset to 1 before the frame is set to the picture's size, so the frame is not
    // taken at an old zoom.
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1);
    setContentSize(QSizeF());
    const auto owner = pager();
    const platform::Image image = owner ? owner->imageForPhoto(photo_) : platform::Image();
    // A null picture from the pager at this point means the load failed, so the error image is
    // shown instead.
    if (image.isNull()) {
        displayImageFailure();
    } else {
        ring_->setHidden(true);
        photoImageView_->setImage(image);
        photoImageView_->setHidden(false);
        photoImageView_->setFrame(QRectF(QPointF(), image.size()));
        setContentSize(image.size());
        setMaxMinZoomScalesForCurrentBounds();
    }
    setNeedsLayout();
}

void AlbumZoomView::displayImageFailure() {
    ring_->setHidden(true);
    // Clearing the image lets a later displayImage run instead of returning early.
    photoImageView_->setImage(platform::Image());
    // The error view is made once and reused; showLoadingState and prepareForReuse remove it.
    if (!failureView_) {
        failureView_ = View::make<platform::ImageView>(platform::Bundle::image(
            QStringLiteral("AlbumPhotoPager.bundle/images/ImageError.png")));
        failureView_->setUserInteractionEnabled(false);
        failureView_->sizeToFit();
        addSubview(failureView_);
    }
    placeCentred(*failureView_);
}

double AlbumZoomView::initialZoomScale() const {
    const platform::Image& image = photoImageView_->image();
    const QSizeF bounds = this->bounds().size();
    if (image.isNull() || image.size().isEmpty() || bounds.isEmpty()) {
        return minimumZoomScale();
    }
    const QSizeF size = image.size();
    const auto owner = pager();
    if (!owner || !owner->zoomPhotosToFill()) {
        return minimumZoomScale();
    }
    // Example: on a 320x480 page, a 640x1136 picture has ratios 0.667 and 0.563. They differ by
    // 0.104, which is under 0.17, so fill = max(0.5, 0.42) = 0.5. The picture fills the width and
    // overflows the height.
    const double pageRatio = bounds.width() / bounds.height();
    const double photoRatio = size.width() / size.height();
    if (std::abs(pageRatio - photoRatio) >= kFillRatioTolerance) {
        return minimumZoomScale();
    }
    const double fill = std::max(bounds.width() / size.width(), bounds.height() / size.height());
    // Fill is kept within the current minimum and maximum zoom scales.
    return std::min(maximumZoomScale(), std::max(minimumZoomScale(), fill));
}

void AlbumZoomView::setMaxMinZoomScalesForCurrentBounds() {
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1);
    const platform::Image& image = photoImageView_->image();
    if (image.isNull() || image.size().isEmpty()) {
        return;
    }
    // Keeps the size but moves the picture back to the origin before the scales are worked out.
    photoImageView_->setFrame(QRectF(QPointF(), photoImageView_->frame().size()));
    const QSizeF bounds = this->bounds().size();
    const QSizeF size = image.size();
    // This is the fit scale. Example: a 1000x1000 picture on a 320x480 page gives min(0.32, 0.48)
    // = 0.32. A 200x100 picture gives ratios 1.6 and 4.8, both at least 1, so it stays at 1.
    double minScale = std::min(bounds.width() / size.width(), bounds.height() / size.height());
    if (bounds.width() / size.width() >= 1 && bounds.height() / size.height() >= 1) {
        minScale = 1;  // a picture smaller than the page is not enlarged
    }
    setMaximumZoomScale(kMaximumScale);
    setMinimumZoomScale(minScale);
    const double initial = initialZoomScale();
    setZoomScale(initial);
    // When the page opens at fill, the offset centres the overflow: 640x1136 at 0.5 is 320x568, so
    // the y offset is (568-480)/2 = 44. Scrolling stays off until the member starts a zoom.
    if (!sameScale(initial, minScale)) {
        setContentOffset(QPointF((size.width() * initial - bounds.width()) / 2,
                                 (size.height() * initial - bounds.height()) / 2));
        setScrollEnabled(false);
    }
    setNeedsLayout();
}

void AlbumZoomView::prepareForReuse() {
    if (failureView_) {
        failureView_->removeFromSuperview();
        failureView_.reset();
    }
    // With no photo, setPhoto shows the loading state and cancels the old photo's load only when
    // there was one.
    setPhoto(nullptr);
    captionView_.reset();
    selectedButton_.reset();
    photoImageView_->setImage(platform::Image());
    index_ = kNoIndex;
}

void AlbumZoomView::placeCentred(View& view) const {
    const QSizeF size = view.frame().size();
    // Floored to whole points. The bounds origin is added so the view is centred in the visible
    // part of the page.
    view.setFrame(QRectF(std::floor((bounds().width() - size.width()) / 2) + bounds().x(),
                         std::floor((bounds().height() - size.height()) / 2) + bounds().y(),
                         size.width(), size.height()));
}

void AlbumZoomView::centrePicture() {
    const QSizeF page = bounds().size();
    QRectF frame = photoImageView_->frame();
    // Along each axis, a picture smaller than the page is centred and a larger one starts at 0, so
    // its scrollable content begins at the origin.
    frame.moveLeft(frame.width() < page.width() ? std::floor((page.width() - frame.width()) / 2)
                                                : 0);
    frame.moveTop(frame.height() < page.height() ? std::floor((page.height() - frame.height()) / 2)
                                                 : 0);
    // The frame is written only when it changed.
    if (frame != photoImageView_->frame()) {
        photoImageView_->setFrame(frame);
    }
}

void AlbumZoomView::layoutSubviews() {
    tapView_->setFrame(bounds());
    // The ring is placed only while it is visible.
    if (!ring_->isHidden()) {
        placeCentred(*ring_);
    }
    if (failureView_) {
        placeCentred(*failureView_);
    }
    ScrollView::layoutSubviews();
    // Runs after the base layout, so it sees the frame at the current zoom.
    centrePicture();
}

void AlbumZoomView::handleSingleTap() {
    // The pager is the sender; the sender is null once the pager is gone.
    platform::NotificationCenter::defaultCenter().post(
        QLatin1String(AlbumPhotoPager::kReturnNotification), pager_.lock().get());
    if (const auto owner = pager()) {
        const std::weak_ptr<AlbumPhotoPager> weak = owner;
        // The pager is captured weakly, so a pager closed during the delay is not touched.
        owner->performAfter(AlbumPhotoPager::kToggleDelay, [weak] {
            if (const auto p = weak.lock()) {
                p->toggleControls();
            }
        });
    }
}

void AlbumZoomView::handleDoubleTap(const QPointF& pointInPage) {
    const auto owner = pager();
    if (owner) {
        // Cancels the pager's pending delayed calls before zooming.
        owner->cancelDelayedCalls();
    }
    const double scale = zoomScale();
    // Zoomed to any other scale than the fit or opening scale, a double tap zooms back out to the
    // fit scale.
    if (!sameScale(scale, minimumZoomScale()) && !sameScale(scale, initialZoomScale())) {
        setZoomScale(minimumZoomScale(), true);
    } else if (scale > 0) {
        const QPointF origin = photoImageView_->frame().topLeft();
        // The page point becomes a picture point: subtract the picture's centring origin, then
        // divide by the zoom.
        const QPointF inPicture = (pointInPage - origin) / scale;
        // The target is halfway between the scales. Example: fit 0.32 and maximum 3 give s = 1.66,
        // so a 320x480 page zooms to a 192.8x289.2 area centred on the tap.
        const double s = (maximumZoomScale() + minimumZoomScale()) / 2;
        const QSizeF size(bounds().width() / s, bounds().height() / s);
        zoomToRect(QRectF(inPicture - QPointF(size.width() / 2, size.height() / 2), size), true);
    }
    if (owner) {
        owner->hideControlsAfterDelay();
    }
}

View* AlbumZoomView::viewForZoomingInScrollView(platform::ScrollView& /*scroll*/) {
    return photoImageView_.get();
}

void AlbumZoomView::scrollViewWillBeginDragging(platform::ScrollView& /*scroll*/) {
    if (const auto owner = pager()) {
        owner->cancelControlHiding();
    }
}

void AlbumZoomView::scrollViewDidEndDragging(platform::ScrollView& /*scroll*/,
                                             bool /*willDecelerate*/) {
    if (const auto owner = pager()) {
        owner->hideControlsAfterDelay();
    }
}

void AlbumZoomView::scrollViewWillBeginZooming(platform::ScrollView& /*scroll*/, View* /*view*/) {
    // Turns scrolling back on, since it was turned off when the page opened at fill.
    setScrollEnabled(true);
    if (const auto owner = pager()) {
        owner->cancelControlHiding();
    }
}

void AlbumZoomView::scrollViewDidZoom(platform::ScrollView& /*scroll*/) {
    // Lays out at each zoom step so centrePicture keeps a small picture centred while it scales.
    setNeedsLayout();
    layoutIfNeeded();
}
