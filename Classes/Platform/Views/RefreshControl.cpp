/*
 * A pull-to-refresh control driven by its scroll view's scroll and drag-end events.
 * scrollViewDidScroll measures how far the content is pulled past its top, and moves between Idle
 * and Pulling while a finger drags. scrollViewDidEndDragging turns Pulling into Refreshing;
 * beginRefreshing does the same without running the action. Entering Refreshing adds kHeight to
 * the scroll view's top inset and endRefreshing takes it off again, so the state checks keep the
 * two paired.
 */
#include "Platform/Views/RefreshControl.h"

#include "Platform/Views/ActivityIndicator.h"
#include "Platform/Views/ScrollView.h"

namespace platform {

RefreshControl::RefreshControl(std::function<void()> action)
    : View(QRectF(0, -kHeight, 320, kHeight)), action_(std::move(action)) {
    setAutoresizingMask(FlexibleWidth);
    // Out of sight until the content is pulled (it would show under a
    // see-through bar).
    setHidden(true);
    spinner_ = View::make<ActivityIndicator>(ActivityIndicator::Style::Gray);
    // The spinner stays visible while stopped, so it shows during the pull before refreshing
    // starts.
    spinner_->setHidesWhenStopped(false);
    addSubview(spinner_);
}

RefreshControl::~RefreshControl() = default;

ScrollView* RefreshControl::scrollView() const {
    // The result is null when there is no superview or the superview is not a ScrollView.
    return dynamic_cast<ScrollView*>(superview());
}

void RefreshControl::layoutSubviews() {
    spinner_->setFrame(QRectF(QPointF(), spinner_->sizeThatFits(QSizeF())));
    spinner_->setCenter(QPointF(bounds().width() / 2, bounds().height() / 2));
}

void RefreshControl::scrollViewDidScroll(ScrollView& scrollView) {
    // For example, with minimumOffset y = -64 and contentOffset y = -130, pulled is 66, which
    // reaches kHeight (60), so the state becomes Pulling.
    const double pulled = scrollView.minimumOffset().y() - scrollView.contentOffset().y();
    setHidden(state_ != State::Refreshing && pulled <= 0);
    // The state only follows the finger, so the Pulling state found at release survives the bounce
    // that comes after it.
    if (state_ == State::Refreshing || !scrollView.isDragging()) {
        return;
    }
    state_ = pulled >= kHeight ? State::Pulling : State::Idle;
}

void RefreshControl::scrollViewDidEndDragging(ScrollView&) {
    if (state_ == State::Pulling) {
        startRefreshing(true);
    }
}

void RefreshControl::beginRefreshing() {
    if (state_ != State::Refreshing) {
        startRefreshing(false);
    }
}

void RefreshControl::startRefreshing(bool runAction) {
    // Holds the control alive to the end of the method in case the action or the scroll view drops
    // its owner.
    auto keep = shared_from_this();
    state_ = State::Refreshing;
    setHidden(false);
    spinner_->startAnimating();
    if (ScrollView* scroll = scrollView()) {
        EdgeInsets inset = scroll->contentInset();
        inset.top += kHeight;
        scroll->setContentInset(inset);
        // While dragging, the offset stays with the finger; otherwise the content scrolls to the
        // new minimum so the spinner comes into view.
        if (!scroll->isDragging()) {
            scroll->setContentOffset(scroll->minimumOffset(), true);
        }
    }
    if (runAction && action_) {
        // A copy, so the action may call setAction without destroying the function that is
        // running.
        const auto action = action_;
        action();
    }
}

void RefreshControl::endRefreshing() {
    if (state_ != State::Refreshing) {
        return;
    }
    state_ = State::Idle;
    spinner_->stopAnimating();
    ScrollView* scroll = scrollView();
    if (scroll == nullptr) {
        return;
    }
    EdgeInsets inset = scroll->contentInset();
    inset.top -= kHeight;
    scroll->setContentInset(inset);
    // The content slides back only if it still sits above the smaller minimum offset.
    if (!scroll->isDragging() && scroll->contentOffset().y() < scroll->minimumOffset().y()) {
        scroll->setContentOffset(scroll->clampedOffset(scroll->contentOffset()), true);
    }
}

}  // namespace platform
