#pragma once

#include <QPointF>

#include <cstddef>
#include <limits>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/ScrollViewDelegate.h"
#include "ViewControllers/Albums/AlbumPhoto.h"

class AlbumPhotoPager;
class AlbumProgressRing;

// One page of the album pager: a zooming scroll view that shows one photo
// centred on black, a progress ring while the picture loads and the error
// image when it cannot be loaded.
//
// It opens at the scale that fits the picture (never enlarging a smaller
// one), or fills the page when the pager asks for it and the picture's shape
// is close to the page's; pinches zoom it up to 3. A double tap zooms in
// around the tapped point, or back out when already zoomed; a single tap
// waits for a double tap to fail, then asks its own pager to close.
//
// The pager makes, reuses and lays out its pages and relays the end of each
// load; a page refers to its pager weakly and the caption bar and selection
// button the pager placed for it without owning them. Main thread only.
class AlbumZoomView : public platform::ScrollView, private platform::ScrollViewDelegate {
  public:
    static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();
    static constexpr double kMaximumScale = 3;
    // Shapes closer than this (width / height) open filling the page.
    static constexpr double kFillRatioTolerance = 0.17;

    explicit AlbumZoomView(const std::shared_ptr<AlbumPhotoPager>& pager);
    ~AlbumZoomView() override;

    std::size_t index() const { return index_; }
    void setIndex(std::size_t index) { index_ = index; }
    const AlbumPhotoPtr& photo() const { return photo_; }
    // Shows the photo: its picture when present, else the loading state
    // (asking the pager starts the load). None cancels the old photo's load.
    void setPhoto(const AlbumPhotoPtr& photo);
    void displayImage();
    void displayImageFailure();
    void setMaxMinZoomScalesForCurrentBounds();
    void prepareForReuse();

    platform::View* captionView() const { return captionView_.lock().get(); }
    void setCaptionView(const std::shared_ptr<platform::View>& view) { captionView_ = view; }
    platform::View* selectedButton() const { return selectedButton_.lock().get(); }
    void setSelectedButton(const std::shared_ptr<platform::View>& view) { selectedButton_ = view; }

    // The scale the page opened at (fit, or fill when asked).
    double initialZoomScale() const;
    platform::ImageView* photoImageView() const { return photoImageView_.get(); }
    AlbumProgressRing* progressRing() const { return ring_.get(); }
    platform::View* failureView() const { return failureView_.get(); }
    platform::View* tapView() const { return tapView_.get(); }

    // Tap reports of the picture and the background (points in this page's
    // bounds coordinates).
    void handleSingleTap();
    void handleDoubleTap(const QPointF& pointInPage);

    void layoutSubviews() override;

  private:
    void showLoadingState();
    void placeCentred(platform::View& view) const;
    void centrePicture();
    void addTapRecognizers(platform::View& view);
    std::shared_ptr<AlbumPhotoPager> pager() const { return pager_.lock(); }

    platform::View* viewForZoomingInScrollView(platform::ScrollView&) override;
    void scrollViewWillBeginDragging(platform::ScrollView&) override;
    void scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) override;
    void scrollViewWillBeginZooming(platform::ScrollView&, platform::View*) override;
    void scrollViewDidZoom(platform::ScrollView&) override;

    std::weak_ptr<AlbumPhotoPager> pager_;
    std::size_t index_ = kNoIndex;
    AlbumPhotoPtr photo_;
    std::shared_ptr<platform::View> tapView_;
    std::shared_ptr<platform::ImageView> photoImageView_;
    std::shared_ptr<AlbumProgressRing> ring_;
    std::shared_ptr<platform::ImageView> failureView_;
    std::weak_ptr<platform::View> captionView_;
    std::weak_ptr<platform::View> selectedButton_;
    platform::Lifetime lifetime_;
};
