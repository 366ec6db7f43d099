/*
 * Scrolls and zooms content by moving the view's bounds origin, which serves as the content
 * offset. A pan recognizer drags the offset, rubber-banded past the edges when bouncing. On
 * release the offset either decelerates frame by frame or tweens to a target: a page, the
 * delegate's choice, or back inside the edges. A pinch recognizer scales the delegate's zoom view
 * and resizes the content. All motion runs on the single timer in motion_, so starting any motion,
 * or a new touch, stops the one before. Each offset change updates the indicators and then
 * notifies the delegate, the refresh control and the load-more control, in that order.
 */
#include "Platform/Views/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Animation/TimingFunction.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Input/PinchGestureRecognizer.h"
#include "Platform/Input/Touch.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/ScrollViewDelegate.h"

namespace platform {

namespace {

// Velocity is multiplied by this once per elapsed millisecond; after one second about 0.998^1000 ≈
// 0.135 of it remains.
constexpr double kDecelerationRate = 0.998;  // per millisecond
// A release slower than this does not decelerate, and a deceleration that slows below it stops.
constexpr double kStopSpeed = 10;            // points per second
// Tick interval of the deceleration and tween timers; steps use measured time, not this value.
constexpr double kFrame = 1.0 / 60;
constexpr double kIndicatorWidth = 3;
constexpr double kIndicatorMargin = 2.5;
constexpr double kIndicatorMinimumLength = 7;

// The recognizers are added to the scroll view itself, so their view is the ScrollView; it is
// checked for null before use.
ScrollView* owner(GestureRecognizer& g) {
    return static_cast<ScrollView*>(g.view());
}

}  // namespace

ScrollView::ScrollView() {
    setup();
}

ScrollView::ScrollView(const QRectF& frame) : View(frame) {
    setup();
}

// The timers hold the view only weakly; invalidating them also stops further ticks.
ScrollView::~ScrollView() {
    if (motion_) {
        motion_->invalidate();
    }
    if (indicatorFade_) {
        indicatorFade_->invalidate();
    }
}

void ScrollView::setup() {
    setClipsToBounds(true);
    pan_ = PanGestureRecognizer::make([](GestureRecognizer& g) {
        if (ScrollView* self = owner(g)) {
            self->handlePan();
        }
    });
    // Every touch is accepted. A touch that begins marks the view as tracking and halts any
    // deceleration or tween, even if no drag follows.
    pan_->shouldReceiveTouch = [](GestureRecognizer& g, const Touch& t) {
        if (t.phase == TouchPhase::Began && owner(g) != nullptr) {
            owner(g)->tracking_ = true;
            owner(g)->stopScrolling();  // a finger stops a moving list
        }
        return true;
    };
    pan_->shouldBegin = [](GestureRecognizer& g) {
        ScrollView* self = owner(g);
        return self != nullptr && self->scrollEnabled_ &&
               self->takesDrag(self->pan_->translationInView(self));
    };
    addGestureRecognizer(pan_);
    pinch_ = PinchGestureRecognizer::make([](GestureRecognizer& g) {
        if (ScrollView* self = owner(g)) {
            self->handlePinch();
        }
    });
    // Zooming needs a range wider than a single scale and a view from the delegate to zoom.
    pinch_->shouldBegin = [](GestureRecognizer& g) {
        ScrollView* self = owner(g);
        return self != nullptr && self->delegate_ != nullptr &&
               self->maximumZoom_ > self->minimumZoom_ &&
               self->delegate_->viewForZoomingInScrollView(*self) != nullptr;
    };
    // Running alongside the pan lets two fingers move and zoom at once.
    pinch_->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) {
        return true;
    };
    addGestureRecognizer(pinch_);
}

// An unchanged size returns early, so the load-more control is not told again.
void ScrollView::setContentSize(const QSizeF& size) {
    if (size == contentSize_) {
        return;
    }
    contentSize_ = size;
    if (loadMoreControl_) {
        loadMoreControl_->scrollViewDidChangeContentSize(*this);
    }
    updateIndicators(false);
    setNeedsDisplay();
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    contentInset_ = insets;
    setNeedsDisplay();
}

// The automatic insets are layered on the caller's insets by adding only their change. Example: a
// user top inset of 10 with an automatic top going 0→64 gives 74; going back to 0 restores 10.
// atTop is read before the change, so a list resting at its top moves to the new top (y −10 → −74)
// unless a drag is in progress.
void ScrollView::setAutomaticInsets(const EdgeInsets& insets) {
    if (insets == automaticInsets_) {
        return;
    }
    const bool atTop = contentOffset().y() == minimumOffset().y();
    auto shift = [&](EdgeInsets e) {
        e.top += insets.top - automaticInsets_.top;
        e.left += insets.left - automaticInsets_.left;
        e.bottom += insets.bottom - automaticInsets_.bottom;
        e.right += insets.right - automaticInsets_.right;
        return e;
    };
    contentInset_ = shift(contentInset_);
    indicatorInsets_ = shift(indicatorInsets_);
    automaticInsets_ = insets;
    if (atTop && !dragging_) {
        setContentOffset(QPointF(contentOffset().x(), minimumOffset().y()));
    }
    updateIndicators(false);
    setNeedsDisplay();
}

// The refresh control sits just above the content at y = −kHeight, at the current width, behind
// all other subviews.
void ScrollView::setRefreshControl(std::shared_ptr<RefreshControl> control) {
    if (refreshControl_) {
        refreshControl_->removeFromSuperview();
    }
    refreshControl_ = std::move(control);
    if (refreshControl_) {
        refreshControl_->setFrame(
            QRectF(0, -RefreshControl::kHeight, bounds().width(), RefreshControl::kHeight));
        insertSubview(refreshControl_, 0);
    }
}

void ScrollView::setLoadMoreControl(std::shared_ptr<LoadMoreControl> control) {
    if (loadMoreControl_) {
        loadMoreControl_->removeFromSuperview();
    }
    loadMoreControl_ = std::move(control);
    if (loadMoreControl_) {
        insertSubview(loadMoreControl_, 0);
        loadMoreControl_->scrollViewDidChangeContentSize(*this);
    }
}

void ScrollView::setShowsVerticalScrollIndicator(bool on) {
    showsVertical_ = on;
    updateIndicators(false);
}

void ScrollView::setShowsHorizontalScrollIndicator(bool on) {
    showsHorizontal_ = on;
    updateIndicators(false);
}

void ScrollView::setScrollIndicatorInsets(const EdgeInsets& insets) {
    indicatorInsets_ = insets;
    updateIndicators(false);
}

// Shows the indicators now and starts their fade after one second.
void ScrollView::flashScrollIndicators() {
    updateIndicators(true, 1.0);
}

namespace {

QColor indicatorColour(ScrollView::IndicatorStyle style) {
    return style == ScrollView::IndicatorStyle::White ? QColor(255, 255, 255, 180)
                                                      : QColor(0, 0, 0, 90);
}

}  // namespace

// Recolours only indicators already made; later ones take the style when created.
void ScrollView::setIndicatorStyle(IndicatorStyle style) {
    indicatorStyle_ = style;
    for (View* indicator : {verticalIndicator_.get(), horizontalIndicator_.get()}) {
        if (indicator != nullptr) {
            indicator->setBackgroundColor(indicatorColour(style));
        }
    }
}

// Hides the indicator when it is unwanted or the content, insets included, fits within half a
// point. Otherwise it is made lazily at alpha 0 and brought to the front so later subviews do not
// cover it. Its length is the visible share of the track, at least 7. Example: height 200, no
// insets, content 800 → track 195, length 48.75; at offset 300 of 0…600 the indicator starts
// 0.5×146.25+2.5 = 75.625 below the top.
void ScrollView::placeIndicator(std::shared_ptr<View>& indicator, bool vertical, bool wanted) {
    const QRectF b = bounds();
    const double visible = vertical ? b.height() : b.width();
    const double content = vertical
                               ? contentSize_.height() + contentInset_.top + contentInset_.bottom
                               : contentSize_.width() + contentInset_.left + contentInset_.right;
    if (!wanted || content <= visible + 0.5) {
        if (indicator) {
            indicator->setAlpha(0);
        }
        return;
    }
    if (!indicator) {
        indicator = View::make<View>();
        indicator->setBackgroundColor(indicatorColour(indicatorStyle_));
        indicator->setCornerRadius(kIndicatorWidth / 2);
        indicator->setUserInteractionEnabled(false);
        indicator->setAlpha(0);
        addSubview(indicator);
    } else if (subviews().back() != indicator) {
        bringSubviewToFront(indicator.get());
    }
    const EdgeInsets& in = indicatorInsets_;
    const double track = vertical ? b.height() - in.top - in.bottom - 2 * kIndicatorMargin
                                  : b.width() - in.left - in.right - 2 * kIndicatorMargin;
    const double length = std::max(kIndicatorMinimumLength, track * visible / content);
    const double low = vertical ? minimumOffset().y() : minimumOffset().x();
    const double high = vertical ? maximumOffset().y() : maximumOffset().x();
    const double at = vertical ? contentOffset().y() : contentOffset().x();
    const double fraction = high > low ? std::clamp((at - low) / (high - low), 0.0, 1.0) : 0;
    const double along = fraction * std::max(0.0, track - length) + kIndicatorMargin;
    if (vertical) {
        indicator->setFrame(QRectF(b.right() - in.right - kIndicatorMargin - kIndicatorWidth,
                                   b.top() + in.top + along, kIndicatorWidth, length));
    } else {
        indicator->setFrame(QRectF(b.left() + in.left + along,
                                   b.bottom() - in.bottom - kIndicatorMargin - kIndicatorWidth,
                                   length, kIndicatorWidth));
    }
}

// While hidden, changes that do not show the indicators skip placement. Showing sets alpha 1 on
// the axes that can scroll and restarts the fade timer. When the timer fires during motion, it
// shows the indicators again instead of fading them.
void ScrollView::updateIndicators(bool show, double hideAfter) {
    if (!show && !indicatorsShown_) {
        return;  // placed when next shown
    }
    placeIndicator(verticalIndicator_, true, showsVertical_);
    placeIndicator(horizontalIndicator_, false, showsHorizontal_);
    if (!show) {
        return;
    }
    indicatorsShown_ = true;
    for (View* indicator : {verticalIndicator_.get(), horizontalIndicator_.get()}) {
        // A placed indicator has positive width and length, so a valid frame marks one that
        // placeIndicator has positioned.
        if (indicator != nullptr && indicator->frame().isValid()) {
            const bool scrolls = indicator == verticalIndicator_.get()
                                     ? showsVertical_ && canScrollVertically()
                                     : showsHorizontal_ && canScrollHorizontally();
            indicator->removeAllAnimations();
            indicator->setAlpha(scrolls ? 1 : 0);
        }
    }
    if (indicatorFade_) {
        indicatorFade_->invalidate();
    }
    // Weak, so a pending fade does not keep the view alive.
    std::weak_ptr<View> weak = weak_from_this();
    indicatorFade_ = Timer::scheduled(hideAfter, false, [weak](Timer&) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self) {
            return;
        }
        if (self->isMoving()) {
            self->updateIndicators(true);  // still moving: look again later
            return;
        }
        self->indicatorsShown_ = false;
        View::animate(0.25, [self] {
            for (View* indicator :
                 {self->verticalIndicator_.get(), self->horizontalIndicator_.get()}) {
                if (indicator != nullptr) {
                    indicator->setAlpha(0);
                }
            }
        });
    });
}

// Disabling also ends any deceleration or tween in progress.
void ScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    if (!on) {
        stopScrolling();
    }
}

// Example: a top inset of 64 gives a minimum y of −64, showing the content's top just below the
// inset.
QPointF ScrollView::minimumOffset() const {
    return QPointF(-contentInset_.left, -contentInset_.top);
}

// Example: content height 1000, bottom inset 50, bounds height 600 → 450. Short content gets a
// maximum equal to the minimum.
QPointF ScrollView::maximumOffset() const {
    const QPointF low = minimumOffset();
    const QSizeF size = bounds().size();
    return QPointF(std::max(low.x(), contentSize_.width() + contentInset_.right - size.width()),
                   std::max(low.y(), contentSize_.height() + contentInset_.bottom - size.height()));
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const {
    const QPointF low = minimumOffset(), high = maximumOffset();
    return QPointF(std::clamp(offset.x(), low.x(), high.x()),
                   std::clamp(offset.y(), low.y(), high.y()));
}

// alwaysBounce lets content that fits still be dragged and bounced.
bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ || maximumOffset().x() > minimumOffset().x();
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || maximumOffset().y() > minimumOffset().y();
}

// A positive delta means the offset would grow; the test is whether it is still short of that
// edge.
bool ScrollView::canMove(Qt::Orientation axis, double delta) const {
    const QPointF low = minimumOffset(), high = maximumOffset(), at = contentOffset();
    const bool horizontal = axis == Qt::Horizontal;
    const double lo = horizontal ? low.x() : low.y(), hi = horizontal ? high.x() : high.y();
    const double now = horizontal ? at.x() : at.y();
    return delta > 0 ? now < hi : now > lo;
}

bool ScrollView::takesDrag(const QPointF& translation) const {
    // The first movement decides the axis: a scroll view takes only drags
    // along an axis it scrolls on.
    const Qt::Orientation axis =
        std::abs(translation.x()) > std::abs(translation.y()) ? Qt::Horizontal : Qt::Vertical;
    const bool scrolls = axis == Qt::Horizontal ? canScrollHorizontally() : canScrollVertically();
    if (!scrolls) {
        return false;
    }
    // At its edge it leaves the drag to an enclosing scroll view that can
    // still move that way (a pager around a zoomed photo).
    const double delta = -(axis == Qt::Horizontal ? translation.x() : translation.y());
    // Example: a finger moving left by 30 gives delta +30. At the maximum offset this fails, so an
    // ancestor that can still grow takes the drag instead.
    if (canMove(axis, delta)) {
        return true;
    }
    // Any enabled ancestor able to move that way wins. If none can, this view keeps the drag so it
    // can bounce at its edge.
    for (View* v = superview(); v != nullptr; v = v->superview()) {
        auto* outer = dynamic_cast<ScrollView*>(v);
        if (outer != nullptr && outer->scrollEnabled_ && outer->canMove(axis, delta)) {
            return false;
        }
    }
    return true;
}

// The bounds origin is the offset. keep holds the view alive while callbacks run, since a callback
// may release its last owner. Indicators are shown only while the view is moving.
void ScrollView::setContentOffset(const QPointF& offset) {
    if (offset == contentOffset()) {
        return;
    }
    auto keep = shared_from_this();
    setBounds(QRectF(offset, bounds().size()));
    contentOffsetDidChange();
    updateIndicators(isMoving());
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(*this);
    }
    if (refreshControl_) {
        refreshControl_->scrollViewDidScroll(*this);
    }
    if (loadMoreControl_) {
        loadMoreControl_->scrollViewDidScroll(*this);
    }
}

// Any running motion stops first. The animated path tweens for 0.3 s and ends with
// scrollViewDidEndScrollingAnimation.
void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    stopScrolling();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    animateOffset(offset, 0.3, false);
}

// Moves the offset as little as needed within the area left clear by the insets. For a rect larger
// than that area, its top-left edges win because they are checked second.
void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated) {
    const QRectF visible = contentInset_.inset(bounds());
    QPointF target = visible.topLeft();
    if (rect.right() > visible.right()) {
        target.setX(rect.right() - visible.width());
    }
    if (rect.left() < target.x()) {
        target.setX(rect.left());
    }
    if (rect.bottom() > visible.bottom()) {
        target.setY(rect.bottom() - visible.height());
    }
    if (rect.top() < target.y()) {
        target.setY(rect.top());
    }
    // `target` is where the clear part starts; the offset lies the insets before it.
    target -= QPointF(contentInset_.left, contentInset_.top);
    setContentOffset(clampedOffset(target), animated);
}

void ScrollView::stopScrolling() {
    if (motion_) {
        motion_->invalidate();
        motion_.reset();
    }
    decelerating_ = false;
}

// Past an edge only half the overshoot shows. Example: with minimum y −64, a drag to −164 shows
// −114.
QPointF ScrollView::rubberBand(const QPointF& offset) const {
    const QPointF low = minimumOffset(), high = maximumOffset();
    auto band = [](double v, double lo, double hi) {
        if (v < lo) {
            return lo - (lo - v) * 0.5;
        }
        if (v > hi) {
            return hi + (v - hi) * 0.5;
        }
        return v;
    };
    return QPointF(band(offset.x(), low.x(), high.x()), band(offset.y(), low.y(), high.y()));
}

// NOLINTNEXTLINE(readability-function-size): a drag's phases in one place.
void ScrollView::handlePan() {
    // The delegate calls made during the gesture could release the view's last owner; keep holds
    // it until handlePan returns.
    auto keep = shared_from_this();
    using State = GestureRecognizer::State;
    switch (pan_->state()) {
        case State::Began:
            stopScrolling();
            dragging_ = true;
            dragStartOffset_ = contentOffset();
            if (delegate_ != nullptr) {
                delegate_->scrollViewWillBeginDragging(*this);
            }
            // Falling through applies the first translation in the same call.
            [[fallthrough]];
        case State::Changed: {
            const QPointF t = pan_->translationInView(this);
            // A finger moving down by 40 lowers the offset by 40. An axis that cannot scroll
            // ignores the translation.
            QPointF offset = dragStartOffset_ - QPointF(canScrollHorizontally() ? t.x() : 0,
                                                        canScrollVertically() ? t.y() : 0);
            offset = bounces_ ? rubberBand(offset) : clampedOffset(offset);
            setContentOffset(offset);
            break;
        }
        case State::Ended:
        case State::Cancelled: {
            // This runs before the target is computed, so the limits used below already reflect
            // any inset change.
            if (refreshControl_) {
                refreshControl_->scrollViewDidEndDragging(*this);  // may move the top inset
            }
            dragging_ = false;
            tracking_ = false;
            // Negated because the content offset moves opposite to the finger.
            QPointF velocity = -pan_->velocityInView(this);
            if (!canScrollHorizontally()) {
                velocity.setX(0);
            }
            if (!canScrollVertically()) {
                velocity.setY(0);
            }
            // Sum of the per-millisecond decay series, r/(1−r) milliseconds, in seconds: ≈0.499. A
            // 1000 pt/s flick aims about 499 points ahead.
            const double travel = kDecelerationRate / (1 - kDecelerationRate) / 1000;
            QPointF target;
            if (pagingEnabled_) {
                const QSizeF page = bounds().size();
                // A flick faster than 200 pt/s goes to the next page that way; otherwise the
                // nearest page. Example: page 320 at offset 400 → index 1.25; v 300 → 640; v 0 →
                // 320.
                auto pageOf = [](double offset, double v, double length, double start) {
                    if (length <= 0) {
                        return offset;
                    }
                    double index = (offset - start) / length;
                    index = v > 200    ? std::ceil(index)
                            : v < -200 ? std::floor(index)
                                       : std::round(index);
                    return start + index * length;
                };
                target = clampedOffset(QPointF(
                    pageOf(contentOffset().x(), velocity.x(), page.width(), minimumOffset().x()),
                    pageOf(contentOffset().y(), velocity.y(), page.height(), minimumOffset().y())));
            } else {
                target = clampedOffset(contentOffset() + velocity * travel);
            }
            const QPointF proposed = target;
            if (delegate_ != nullptr) {
                // The delegate may rewrite target; it gets velocity in points per millisecond.
                delegate_->scrollViewWillEndDragging(*this, velocity / 1000, target);
            }
            // Motion continues for paging, a changed target, a fast release, or an offset past the
            // edges. A slow release past an edge decelerates, and its first step springs back.
            const bool moving = pagingEnabled_ || target != proposed ||
                                std::hypot(velocity.x(), velocity.y()) > kStopSpeed ||
                                clampedOffset(contentOffset()) != contentOffset();
            if (delegate_ != nullptr) {
                delegate_->scrollViewDidEndDragging(*this, moving);
            }
            if (!moving) {
                break;
            }
            if (delegate_ != nullptr) {
                delegate_->scrollViewWillBeginDecelerating(*this);
            }
            if (pagingEnabled_ || target != proposed) {
                animateOffset(target, 0.3, true);
            } else {
                startDeceleration(velocity);
            }
            break;
        }
        // Possible and Failed states clear the tracking flag set when the touch began.
        default:
            tracking_ = false;
            break;
    }
}

void ScrollView::startDeceleration(const QPointF& velocity) {
    stopScrolling();
    decelerating_ = true;
    velocity_ = velocity;
    std::weak_ptr<View> weak = weak_from_this();
    // The last tick time sits in a shared cell because lambda captures are const. Each step uses
    // the real elapsed time, so timer jitter does not change the speed.
    auto last = std::make_shared<double>(MainQueue::instance().now());
    motion_ = Timer::scheduled(kFrame, true, [weak, last](Timer&) {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
            const double now = MainQueue::instance().now();
            const double dt = now - *last;
            *last = now;
            self->decelerationStep(dt);
        }
    });
}

void ScrollView::decelerationStep(double dt) {
    auto keep = shared_from_this();
    // At 60 fps, dt ≈ 16.7 ms multiplies the velocity by about 0.967 per tick.
    velocity_ *= std::pow(kDecelerationRate, dt * 1000);
    QPointF offset = contentOffset() + velocity_ * dt;
    const QPointF clamped = clampedOffset(offset);
    if (clamped != offset) {
        // stopScrolling clears decelerating_, so it is set again; the overshoot is shown
        // rubber-banded and then tweened back to the edge.
        if (bounces_) {
            // Over the edge: spring back to it.
            stopScrolling();
            decelerating_ = true;
            setContentOffset(rubberBand(offset));
            animateOffset(clamped, 0.3, true);
            return;
        }
        offset = clamped;
        // Both comparisons use the offset from before this step. Only a clamped axis loses its
        // velocity, so the other axis keeps gliding.
        if (clamped.x() != contentOffset().x() + velocity_.x() * dt) {
            velocity_.setX(0);
        }
        if (clamped.y() != contentOffset().y() + velocity_.y() * dt) {
            velocity_.setY(0);
        }
    }
    setContentOffset(offset);
    if (std::hypot(velocity_.x(), velocity_.y()) < kStopSpeed) {
        stopScrolling();
        if (delegate_ != nullptr) {
            delegate_->scrollViewDidEndDecelerating(*this);
        }
    }
}

// Replaces any running motion. Each tick maps the elapsed fraction through an ease-out curve, and
// done runs once after the final step.
void ScrollView::runTween(double duration, std::function<void(double)> step,
                          std::function<void()> done) {
    if (motion_) {
        motion_->invalidate();
    }
    const double start = MainQueue::instance().now();
    const TimingFunction curve = TimingFunction::easeOut();
    std::weak_ptr<View> weak = weak_from_this();
    motion_ = Timer::scheduled(kFrame, true, [weak, start, duration, curve, step, done](Timer& t) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self) {
            t.invalidate();
            return;
        }
        // Measured from the start time. Example: 0.15 s into a 0.3 s tween gives 0.5 before the
        // curve.
        const double f = std::min(1.0, (MainQueue::instance().now() - start) / duration);
        step(curve.valueAt(f));
        if (f >= 1) {
            t.invalidate();
            // The motion is cleared only if it is still this timer; a step may have started a new
            // one.
            if (self->motion_.get() == &t) {
                self->motion_.reset();
            }
            done();
        }
    });
}

void ScrollView::animateOffset(const QPointF& target, double duration, bool endsDeceleration) {
    const QPointF from = contentOffset();
    decelerating_ = endsDeceleration;
    // The lambdas run only after runTween's weak lock succeeds, so the raw pointer refers to a
    // live view when used.
    ScrollView* self = this;  // the tween holds the view only weakly
    runTween(
        duration,
        [self, from, target](double f) { self->setContentOffset(from + (target - from) * f); },
        [self, endsDeceleration] {
            self->decelerating_ = false;
            if (self->delegate_ == nullptr) {
                return;
            }
            if (endsDeceleration) {
                self->delegate_->scrollViewDidEndDecelerating(*self);
            } else {
                self->delegate_->scrollViewDidEndScrollingAnimation(*self);
            }
        });
}

// Without a zoom view only the scale is stored. Otherwise the view is scaled and placed so its
// frame starts at the content origin, and the content takes the scaled size. The content point at
// anchorInContent then stays under anchorInView. Example: scale 1→2, anchor (100,100) shown at
// (50,50) → content (200,200), offset (150,150) before clamping.
void ScrollView::applyZoom(double scale, const QPointF& anchorInContent,
                           const QPointF& anchorInView) {
    View* zoomed = delegate_ != nullptr ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    if (zoomed == nullptr) {
        zoomScale_ = scale;
        return;
    }
    const double old = zoomScale_;
    zoomScale_ = scale;
    const QSizeF natural = zoomed->bounds().size();
    zoomed->setTransform(QTransform::fromScale(scale, scale));
    zoomed->setCenter(QPointF(natural.width() * scale * zoomed->anchorPoint().x(),
                              natural.height() * scale * zoomed->anchorPoint().y()));
    setContentSize(QSizeF(natural.width() * scale, natural.height() * scale));
    // A previous scale of 0 would divide by zero, so the anchor is kept unscaled.
    const QPointF content = old > 0 ? anchorInContent * (scale / old) : anchorInContent;
    setContentOffset(clampedOffset(content - anchorInView));
    delegate_->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    // The max keeps std::clamp's range valid when maximumZoom_ is below minimumZoom_; the scale
    // then becomes minimumZoom_.
    scale = std::clamp(scale, minimumZoom_, std::max(minimumZoom_, maximumZoom_));
    const QPointF anchorInView(bounds().width() / 2, bounds().height() / 2);
    // The content point shown at the middle of the view stays in place while zooming.
    const QPointF anchorInContent = contentOffset() + anchorInView;
    if (!animated) {
        applyZoom(scale, anchorInContent, anchorInView);
        return;
    }
    const double from = zoomScale_;
    ScrollView* self = this;
    runTween(
        0.3,
        [self, from, scale, anchorInView](double f) {
            // Each step re-reads the offset, so the anchor follows any clamping done by the
            // previous step.
            const QPointF content = self->contentOffset() + anchorInView;
            self->applyZoom(from + (scale - from) * f, content, anchorInView);
        },
        [self, scale] {
            if (self->delegate_ != nullptr) {
                View* zoomed = self->delegate_->viewForZoomingInScrollView(*self);
                self->delegate_->scrollViewDidEndZooming(*self, zoomed, scale);
            }
        });
}

// rect is in unzoomed content units; place multiplies it by the scale. The scale fits the whole
// rect: bounds 300×600 with a 100×100 rect → min(3, 6) = 3, then clamped to the range.
void ScrollView::zoomToRect(const QRectF& rect, bool animated) {
    if (rect.isEmpty()) {
        return;
    }
    const QSizeF size = bounds().size();
    const double scale =
        std::clamp(std::min(size.width() / rect.width(), size.height() / rect.height()),
                   minimumZoom_, std::max(minimumZoom_, maximumZoom_));
    const double from = zoomScale_;
    const QPointF fromOffset = contentOffset();
    ScrollView* self = this;
    auto place = [self, rect, size](double s) {
        // The rectangle's centre at the middle of the bounds.
        return self->clampedOffset(QPointF(rect.center().x() * s - size.width() / 2,
                                           rect.center().y() * s - size.height() / 2));
    };
    if (!animated) {
        // Anchoring at the current offset keeps the top-left fixed; place then sets the final
        // offset.
        applyZoom(scale, contentOffset(), QPointF());
        setContentOffset(place(scale));
        if (delegate_ != nullptr) {
            delegate_->scrollViewDidEndZooming(*this, delegate_->viewForZoomingInScrollView(*this),
                                               scale);
        }
        return;
    }
    runTween(
        0.3,
        [self, from, scale, fromOffset, place](double f) {
            const double s = from + (scale - from) * f;
            self->applyZoom(s, self->contentOffset(), QPointF());
            // The end offset is computed at the final scale, while each step is clamped to that
            // step's limits.
            const QPointF to = place(scale);
            self->setContentOffset(self->clampedOffset(fromOffset + (to - fromOffset) * f));
        },
        [self, scale] {
            if (self->delegate_ != nullptr) {
                self->delegate_->scrollViewDidEndZooming(
                    *self, self->delegate_->viewForZoomingInScrollView(*self), scale);
            }
        });
}

void ScrollView::handlePinch() {
    using State = GestureRecognizer::State;
    switch (pinch_->state()) {
        case State::Began:
            pinchStartScale_ = zoomScale_;
            if (delegate_ != nullptr) {
                delegate_->scrollViewWillBeginZooming(*this,
                                                      delegate_->viewForZoomingInScrollView(*this));
            }
            [[fallthrough]];
        case State::Changed: {
            const double scale = std::clamp(pinchStartScale_ * pinch_->scale(), minimumZoom_,
                                            std::max(minimumZoom_, maximumZoom_));
            // The pinch point is made relative to the visible top-left, so the content under the
            // fingers stays put as the scale changes. The scale is always relative to the scale at
            // the start of the pinch.
            const QPointF inView = pinch_->locationInView(this) - contentOffset();
            applyZoom(scale, contentOffset() + inView, inView);
            break;
        }
        case State::Ended:
        case State::Cancelled:
            if (delegate_ != nullptr) {
                delegate_->scrollViewDidEndZooming(
                    *this, delegate_->viewForZoomingInScrollView(*this), zoomScale_);
            }
            break;
        default:
            break;
    }
}

}  // namespace platform
