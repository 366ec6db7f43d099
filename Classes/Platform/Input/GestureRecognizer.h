#pragma once

#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Views/View.h"

namespace platform {

struct Touch;

// Turns the touches on a view (and its subviews) into one gesture. The touch
// dispatcher hands every touch that lands in the view's subtree to the
// recognizers of the view and its ancestors before the view itself sees it.
//
// Discrete gestures (tap, swipe) go Possible → Recognized or Failed;
// continuous ones (long press, pan, pinch) Possible → Began → Changed… →
// Ended or Cancelled. Targets are called for Recognized, Began, Changed, Ended
// and Cancelled. When one recognizer begins or recognizes, the others of the
// same touches fail (unless shouldRecognizeSimultaneously allows both) and,
// with cancelsTouchesInView, the view gets touchesCancelled.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer();

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    // This one waits until `other` has failed; it fails when `other` succeeds.
    void requireGestureRecognizerToFail(std::shared_ptr<GestureRecognizer> other);

    // Decisions its owner may make (all optional).
    std::function<bool(GestureRecognizer&)> shouldBegin;
    std::function<bool(GestureRecognizer&, const Touch&)> shouldReceiveTouch;
    std::function<bool(GestureRecognizer&, GestureRecognizer&)> shouldRecognizeSimultaneously;

    // The centroid of the current touches (the last ones after they lifted).
    QPointF locationInView(const View* view) const;
    int numberOfTouches() const { return int(touches_.size()); }

    // Touch input, from the dispatcher.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);
    // Back to Possible, forgetting the touches.
    virtual void reset();

    // Told (by the dispatcher) whenever the state changes.
    void setStateObserver(std::function<void(GestureRecognizer&)> observer) {
        observer_ = std::move(observer);
    }
    bool isFinished() const {
        return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
    }

  protected:
    GestureRecognizer() = default;
    // Moves to a new state, honouring shouldBegin and failure requirements,
    // and calls the targets.
    void setState(State state);
    const Touches& touches() const { return touches_; }
    QPointF centroid() const;  // window coordinates

  private:
    friend class View;
    void setView(View* view) { view_ = view; }
    void otherFinished(GestureRecognizer& other);
    void commit(State state);

    View* view_ = nullptr;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    Touches touches_;
    QPointF lastCentroid_;
    std::vector<Action> actions_;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> waiting_;  // those waiting for us
    std::optional<State> deferred_;
    std::function<void(GestureRecognizer&)> observer_;
};

}  // namespace platform
