#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

namespace platform {

class ActivityIndicator;
class ScrollView;

// The load-more control of a scroll view (see
// ScrollView::setLoadMoreControl): a spinner just below the content. When
// the member scrolls (drags or flicks) to the end of a non-empty content, it
// starts loading: the spinner turns, the bottom inset grows by the control's
// height so the spinner shows below the last row, and the action runs once.
// The screen ends it with endLoading() when the next page arrived (or
// failed); a disabled control (no more pages) neither shows nor starts.
// Main thread only; the scroll view holds the control and the control its
// action (bind the action to its owner's lifetime with platform::guarded).
class LoadMoreControl : public View {
  public:
    enum class State { Idle, Loading };
    static constexpr double kHeight = 60;

    explicit LoadMoreControl(std::function<void()> action = {});
    ~LoadMoreControl() override;

    State state() const { return state_; }
    bool isLoading() const { return state_ == State::Loading; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void endLoading();
    ActivityIndicator* spinner() const { return spinner_.get(); }

    // From the scroll view.
    void scrollViewDidScroll(ScrollView& scrollView);
    void scrollViewDidChangeContentSize(ScrollView& scrollView);
    void layoutSubviews() override;

  private:
    ScrollView* scrollView() const;

    State state_ = State::Idle;
    bool enabled_ = true;
    std::function<void()> action_;
    std::shared_ptr<ActivityIndicator> spinner_;
};

}  // namespace platform
