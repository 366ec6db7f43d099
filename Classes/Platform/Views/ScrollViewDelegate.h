#pragma once

#include <QPointF>

namespace platform {

class ScrollView;
class View;

// Told about a scroll view's scrolling, dragging and zooming. Every call is
// optional; the scroll view does not own its delegate.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `targetOffset` may be changed to make the scroll end elsewhere.
    virtual void scrollViewWillEndDragging(ScrollView&, const QPointF& /*velocity*/,
                                           QPointF& /*targetOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    // A pinch begins to zoom `view` (the delegate's zooming view).
    virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View*, double /*scale*/) {}
};

}  // namespace platform
