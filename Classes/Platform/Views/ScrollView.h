#pragma once

#include <QPointF>
#include <QSizeF>

#include <memory>

#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/View.h"

namespace platform {

class LoadMoreControl;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class RefreshControl;
class ScrollViewDelegate;
class Timer;

// A view whose bounds origin (the content offset) moves over a larger
// content: dragged by its pan recogniser, decelerating afterwards on the main
// queue's clock (with the phone's normal deceleration), bouncing back from
// the edges when `bounces` is set, stopping on whole pages when paging is on,
// and zooming a view its delegate names between the minimum and maximum zoom
// scales.
//
// A drag belongs to the innermost scroll view that scrolls along the axis of
// its first movement and can still move that way; at its edge that scroll
// view leaves the drag to an enclosing one (a pager around a zoomed photo).
// Scroll indicators show while the content moves and fade out half a second
// after it stopped. Optional pull-to-refresh and load-more controls sit above
// and below the content.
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
    void setShowsVerticalScrollIndicator(bool on);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets);
    // Shows the indicators for a moment (where the content can scroll).
    void flashScrollIndicators();
    // The indicators' colour: Default and Black a dark grey, White a light one.
    enum class IndicatorStyle { Default, Black, White };
    IndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(IndicatorStyle style);
    // The indicator views (null until first shown); alpha 0 while hidden.
    View* verticalScrollIndicator() const { return verticalIndicator_.get(); }
    View* horizontalScrollIndicator() const { return horizontalIndicator_.get(); }

    // The part of the insets the screen's bars account for (see
    // updateScrollViewInsets); changing it moves the content inset and the
    // indicator insets by the difference, and keeps content that rested at
    // the top resting at the new top.
    EdgeInsets automaticInsets() const { return automaticInsets_; }
    void setAutomaticInsets(const EdgeInsets& insets);

    // Pull-to-refresh and load-more controls (held; null removes).
    RefreshControl* refreshControl() const { return refreshControl_.get(); }
    void setRefreshControl(std::shared_ptr<RefreshControl> control);
    LoadMoreControl* loadMoreControl() const { return loadMoreControl_.get(); }
    void setLoadMoreControl(std::shared_ptr<LoadMoreControl> control);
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
    // Whether the content can move further along the axis in the direction
    // of `delta` (positive: towards larger offsets).
    bool canMove(Qt::Orientation axis, double delta) const;
    // Whether a drag whose first movement is `translation` is this scroll
    // view's to follow.
    bool takesDrag(const QPointF& translation) const;
    void handlePan();
    void handlePinch();
    void startDeceleration(const QPointF& velocity);
    void decelerationStep(double dt);
    void animateOffset(const QPointF& target, double duration, bool endsDeceleration);
    // Runs step(fraction) at 60 Hz for `duration` (eased out), then done().
    void runTween(double duration, std::function<void(double)> step, std::function<void()> done);
    QPointF rubberBand(const QPointF& offset) const;
    void applyZoom(double scale, const QPointF& anchorInContent, const QPointF& anchorInView);
    bool isMoving() const { return dragging_ || decelerating_ || motion_ != nullptr; }
    // Places the indicators; shows them when `show`, then fades them out
    // after `hideAfter` seconds.
    void updateIndicators(bool show, double hideAfter = 0.5);
    void placeIndicator(std::shared_ptr<View>& indicator, bool vertical, bool wanted);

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
    EdgeInsets indicatorInsets_;
    EdgeInsets automaticInsets_;
    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
    IndicatorStyle indicatorStyle_ = IndicatorStyle::Default;
    bool indicatorsShown_ = false;
    std::shared_ptr<Timer> indicatorFade_;
    std::shared_ptr<RefreshControl> refreshControl_;
    std::shared_ptr<LoadMoreControl> loadMoreControl_;
};

}  // namespace platform
