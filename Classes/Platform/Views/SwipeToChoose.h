#pragma once

#include <QPointF>

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

namespace platform {

class PanGestureRecognizer;

// Which way a swipeable view is pulled or chosen: the sign of the drag's
// horizontal translation.
enum class SwipeDirection { None = 0, Left = 1, Right = 2 };

// What the on-pan callback is told at every move of a drag.
struct SwipeState {
    SwipeDirection direction = SwipeDirection::None;
    // The smaller of 1 and |horizontal translation| / threshold (with a
    // threshold of 0: 1 for any sideways move, else 0).
    double thresholdRatio = 0;
    QPointF translation;
};

// Told what became of a swipeable view. Held weakly by the options: a
// delegate that is gone is simply not told.
class SwipeToChooseDelegate {
  public:
    virtual ~SwipeToChooseDelegate() = default;
    // The chosen view has left its superview (it is removed from it).
    virtual void viewWasChosen(View& view, SwipeDirection direction) = 0;
    // A drag ended short of the threshold (or was cancelled); the view is on
    // its way back to where it started.
    virtual void viewDidCancelSwipe(View& /*view*/) {}
};

struct SwipeOptions {
    std::weak_ptr<SwipeToChooseDelegate> delegate;
    // On release, a view whose centre moved horizontally by more than this
    // is chosen in that direction; otherwise it returns.
    double threshold = 0;
    std::function<void(const SwipeState&)> onPan;
};

// The swipe-to-choose facility: makes any view draggable sideways with one
// finger. While dragged the view follows the finger and tilts (up to
// kMaxRotation radians as the finger travels kRotationDistance points) and
// shrinks a little (to kMinScale at most); on release it either goes back
// to where it started (kReturnDuration, ease-out) or leaves its superview's
// bounds in the chosen direction (kExitDuration), is removed from the
// superview and the delegate hears the choice. swipe() chooses from code.
//
// The options live with the view (in its pan recogniser). Main thread only;
// the view must be held by a std::shared_ptr.
class SwipeToChoose {
  public:
    static constexpr double kMaxRotation = 0.3926990816987241;  // π / 8
    static constexpr double kRotationDistance = 320;
    static constexpr double kMinScale = 0.93;
    static constexpr double kReturnDuration = 0.2;
    static constexpr double kExitDuration = 0.3;

    SwipeToChoose() = delete;

    // Adds the drag to the view (replacing options given before).
    static void makeSwipeable(View& view, SwipeOptions options);
    static bool isSwipeable(const View& view);
    // The view leaves in the direction as if it had been dragged there; the
    // delegate hears the choice once it has left. False (and nothing
    // happens) for a view that is not swipeable, has no superview, or for
    // SwipeDirection::None.
    static bool swipe(View& view, SwipeDirection direction);
    // The recogniser of a swipeable view (tests and the views built on it).
    static PanGestureRecognizer* recognizer(const View& view);
};

}  // namespace platform
