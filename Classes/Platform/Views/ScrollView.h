#pragma once

#include <QPointF>
#include <QSizeF>

#include <memory>

#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/View.h"

namespace platform {

class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollViewDelegate;
class Timer;

// A view whose bounds origin (the content offset) moves over a larger
// content: dragged by its pan recogniser, decelerating afterwards on the main
// queue's clock (with the phone's normal deceleration), bouncing back from
// the edges when `bounces` is set, stopping on whole pages when paging is on,
// and zooming a view its delegate names between the minimum and maximum zoom
// scales.
class ScrollView : public View {
  public:
    ScrollView();
    explicit ScrollView(const QRectF& frame);
    ~ScrollView() override;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return bounds().topLeft(); }
    void setContentOffset(const QPointF& offset);
    // Animated: moves there over 0.3 s, then tells the delegate
    // scrollViewDidEndScrollingAnimation.
    void setContentOffset(const QPointF& offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    // Scrolls as little as needed to show the rectangle (content coordinates).
    void scrollRectToVisible(const QRectF& rect, bool animated);
    // The nearest offset within the scrollable range.
    QPointF clampedOffset(const QPointF& offset) const;
    QPointF minimumOffset() const;
    QPointF maximumOffset() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return tracking_; }

    // Zooming: the delegate's viewForZoomingInScrollView is scaled.
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minimumZoom_; }
    void setMinimumZoomScale(double scale) { minimumZoom_ = scale; }
    double maximumZoomScale() const { return maximumZoom_; }
    void setMaximumZoomScale(double scale) { maximumZoom_ = scale; }
    // Zooms so that the rectangle (in the zoomed view's coordinates) fills the bounds.
    void zoomToRect(const QRectF& rect, bool animated);

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    PanGestureRecognizer* panGestureRecognizer() const { return pan_.get(); }
    PinchGestureRecognizer* pinchGestureRecognizer() const { return pinch_.get(); }

    // Stops a deceleration or scrolling animation where it is.
    void stopScrolling();

  protected:
    // Called after every change of the content offset (subclasses lay out
    // what became visible).
    virtual void contentOffsetDidChange() {}
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

  private:
    void setup();
    void handlePan();
    void handlePinch();
    void startDeceleration(const QPointF& velocity);
    void decelerationStep(double dt);
    void animateOffset(const QPointF& target, double duration, bool endsDeceleration);
    // Runs step(fraction) at 60 Hz for `duration` (eased out), then done().
    void runTween(double duration, std::function<void(double)> step, std::function<void()> done);
    QPointF rubberBand(const QPointF& offset) const;
    void applyZoom(double scale, const QPointF& anchorInContent, const QPointF& anchorInView);

    QSizeF contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool tracking_ = false;
    double zoomScale_ = 1;
    double minimumZoom_ = 1;
    double maximumZoom_ = 1;
    double pinchStartScale_ = 1;
    ScrollViewDelegate* delegate_ = nullptr;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    QPointF dragStartOffset_;
    QPointF velocity_;
    std::shared_ptr<Timer> motion_;
};

}  // namespace platform
