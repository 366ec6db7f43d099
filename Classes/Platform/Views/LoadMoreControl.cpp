/*
 * Manages a spinner row placed just under a scroll view's content that triggers a load action. The
 * scroll view reports content size changes, which re-place the control and show or hide it. It
 * also reports scrolls, which may switch state_ from Idle to Loading and add kHeight to the bottom
 * inset. endLoading reverses both, and setEnabled(false) goes through it.
 */
#include "Platform/Views/LoadMoreControl.h"

#include "Platform/Views/ActivityIndicator.h"
#include "Platform/Views/ScrollView.h"

namespace platform {

LoadMoreControl::LoadMoreControl(std::function<void()> action)
    : View(QRectF(0, 0, 320, kHeight)), action_(std::move(action)) {
    // Starts 320 points wide and hidden; the real frame and visibility come from
    // scrollViewDidChangeContentSize.
    setAutoresizingMask(FlexibleWidth);
    spinner_ = View::make<ActivityIndicator>(ActivityIndicator::Style::Gray);
    addSubview(spinner_);
    setHidden(true);
}

LoadMoreControl::~LoadMoreControl() = default;

ScrollView* LoadMoreControl::scrollView() const {
    return dynamic_cast<ScrollView*>(superview());
}

void LoadMoreControl::layoutSubviews() {
    spinner_->setFrame(QRectF(QPointF(), spinner_->sizeThatFits(QSizeF())));
    spinner_->setCenter(QPointF(bounds().width() / 2, bounds().height() / 2));
}

void LoadMoreControl::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    if (!enabled) {
        // Ending first removes the extra inset while the control still counts as loading.
        endLoading();
    }
    enabled_ = enabled;
    if (ScrollView* scroll = scrollView()) {
        scrollViewDidChangeContentSize(*scroll);
    }
}

void LoadMoreControl::scrollViewDidChangeContentSize(ScrollView& scrollView) {
    const QSizeF content = scrollView.contentSize();
    setFrame(QRectF(0, content.height(), scrollView.bounds().width(), kHeight));
    setHidden(!enabled_ || content.height() <= 0);
}

void LoadMoreControl::scrollViewDidScroll(ScrollView& scrollView) {
    // Loads only during a drag or its deceleration, so offset changes made in code never start a
    // load.
    if (state_ != State::Idle || !enabled_ || !action_ ||
        !(scrollView.isDragging() || scrollView.isDecelerating())) {
        return;
    }
    const double content = scrollView.contentSize().height();
    const double offset = scrollView.contentOffset().y();
    // The bottom edge of the visible content: offset 400, height 600 and bottom inset 0 reach
    // 1000, enough for 1000 points of content.
    const double seenTo = offset + scrollView.bounds().height() - scrollView.contentInset().bottom;
    if (content <= 0 || offset <= scrollView.minimumOffset().y() || seenTo < content) {
        return;
    }
    // Keeps the control alive through the action, which may remove it from the scroll view.
    auto keep = shared_from_this();
    state_ = State::Loading;
    spinner_->startAnimating();
    EdgeInsets inset = scrollView.contentInset();
    inset.bottom += kHeight;
    scrollView.setContentInset(inset);
    // A copy runs, so a setAction call inside the action cannot destroy the function mid-call.
    const auto action = action_;
    action();
}

void LoadMoreControl::endLoading() {
    if (state_ != State::Loading) {
        return;
    }
    state_ = State::Idle;
    spinner_->stopAnimating();
    if (ScrollView* scroll = scrollView()) {
        EdgeInsets inset = scroll->contentInset();
        inset.bottom -= kHeight;
        scroll->setContentInset(inset);
        // Removing the inset may leave the offset past the end; it is pulled back unless the user
        // is still moving the content.
        if (!scroll->isDragging() && !scroll->isDecelerating()) {
            scroll->setContentOffset(scroll->clampedOffset(scroll->contentOffset()));
        }
    }
}

}  // namespace platform
