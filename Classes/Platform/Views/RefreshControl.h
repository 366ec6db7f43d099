#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

namespace platform {

class ActivityIndicator;
class ScrollView;

// The pull-to-refresh control of a scroll view (see
// ScrollView::setRefreshControl): a spinner just above the content. Pulling
// the content down by more than the control's height and letting go starts
// refreshing: the spinner turns, the top inset grows by the control's height
// so the spinner stays in sight, and the action runs. The screen ends it with
// endRefreshing() when its load is done (successful or not); the content
// then slides back up. The control is hidden while it is idle and the
// content is not pulled past its top. Main thread only; the scroll view holds the control
// and the control its action (bind the action to its owner's lifetime with
// platform::guarded).
class RefreshControl : public View {
  public:
    enum class State { Idle, Pulling, Refreshing };
    static constexpr double kHeight = 60;

    explicit RefreshControl(std::function<void()> action = {});
    ~RefreshControl() override;

    State state() const { return state_; }
    bool isRefreshing() const { return state_ == State::Refreshing; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // Shows the control refreshing without running the action.
    void beginRefreshing();
    void endRefreshing();
    ActivityIndicator* spinner() const { return spinner_.get(); }

    // From the scroll view.
    void scrollViewDidScroll(ScrollView& scrollView);
    void scrollViewDidEndDragging(ScrollView& scrollView);
    void layoutSubviews() override;

  private:
    ScrollView* scrollView() const;
    void startRefreshing(bool runAction);

    State state_ = State::Idle;
    std::function<void()> action_;
    std::shared_ptr<ActivityIndicator> spinner_;
};

}  // namespace platform
