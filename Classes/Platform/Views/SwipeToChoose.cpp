/*
 * Makes any view draggable by attaching a private pan recognizer subclass that carries the swipe
 * options. While dragging, the view follows the finger with a tilt. When the pan ends, the view
 * either flies off the chosen side and is removed, or springs back to where the drag began. State
 * lives on the recognizer: origin, whether an origin was recorded, and a leaving flag that shuts
 * out further drags and programmatic swipes once a view has been chosen. panOf finds that
 * recognizer again for each public call.
 */
#include "Platform/Views/SwipeToChoose.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

#include "Platform/Input/PanGestureRecognizer.h"

namespace platform {

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// The pan of a swipeable view, carrying its options and where the drag began.
class SwipePan : public PanGestureRecognizer {
  public:
    static std::shared_ptr<SwipePan> make(SwipeOptions options) {
        // The private constructor limits creation to make, so each instance is owned by a
        // shared_ptr.
        auto pan = std::shared_ptr<SwipePan>(new SwipePan());
        pan->options = std::move(options);
        return pan;
    }

    SwipeOptions options;
    QPointF origin;
    bool hasOrigin = false;
    bool leaving = false;  // chosen: no more drags or swipes

  private:
    SwipePan() = default;
};

SwipePan* panOf(const View& view) {
    // The first SwipePan among the view's recognizers is the one used.
    for (const auto& recognizer : view.gestureRecognizers()) {
        if (auto* pan = dynamic_cast<SwipePan*>(recognizer.get())) {
            return pan;
        }
    }
    return nullptr;
}

SwipeDirection directionOf(double dx) {
    if (dx > 0) {
        return SwipeDirection::Right;
    }
    // A horizontal movement of zero counts as no direction.
    return dx < 0 ? SwipeDirection::Left : SwipeDirection::None;
}

SwipeState stateOf(const QPointF& translation, double threshold) {
    SwipeState state;
    state.translation = translation;
    state.direction = directionOf(translation.x());
    const double distance = std::abs(translation.x());
    // With a threshold of 0 or less, any movement counts as fully past it. Otherwise, -30 against
    // a threshold of 120 gives Left with a ratio of 0.25.
    if (threshold > 0) {
        state.thresholdRatio = std::min(1.0, distance / threshold);
    } else {
        state.thresholdRatio = distance > 0 ? 1.0 : 0.0;
    }
    return state;
}

QTransform tiltFor(double dx) {
    // Strength reaches ±1 at kRotationDistance. The view shrinks by up to a quarter of that
    // strength, but never below kMinScale.
    const double strength = std::clamp(dx / SwipeToChoose::kRotationDistance, -1.0, 1.0);
    const double scale = std::max(1.0 - std::abs(strength) / 4.0, SwipeToChoose::kMinScale);
    QTransform transform;
    // kMaxRotation is converted to degrees for QTransform::rotate.
    transform.rotate(strength * SwipeToChoose::kMaxRotation * kRadiansToDegrees);
    transform.scale(scale, scale);
    return transform;
}

// The centre at which the view's frame lies wholly outside its superview's
// bounds on the chosen side.
QPointF exitCenter(const View& view, SwipeDirection direction) {
    const View* superview = view.superview();
    const QRectF frame = view.frame();
    // Without a superview, the view's own frame serves as the area.
    const QRectF area = superview != nullptr ? superview->bounds() : frame;
    QPointF center = view.center();
    if (direction == SwipeDirection::Right) {
        // The frame's left edge ends up 1 past the area's right. For an area spanning 0 to 320 and
        // a frame spanning 20 to 300, the centre moves by 301.
        center.rx() += area.right() - frame.left() + 1;
    } else {
        center.rx() -= frame.right() - area.left() + 1;
    }
    return center;
}

void leave(View& view, SwipeDirection direction, SwipePan& pan) {
    // Holding a shared pointer keeps the view alive until the completion removes it, and the
    // animation block captures the view by reference.
    const View::Ptr held = view.self();
    const std::weak_ptr<SwipeToChooseDelegate> delegate = pan.options.delegate;
    const QPointF target = exitCenter(view, direction);
    const QTransform tilt =
        tiltFor(direction == SwipeDirection::Right ? SwipeToChoose::kRotationDistance
                                                   : -SwipeToChoose::kRotationDistance);
    // Set before animating, so that handlePan and swipe ignore the view from now on.
    pan.leaving = true;
    View::animate(
        SwipeToChoose::kExitDuration, 0, AnimationOptionCurveEaseOut,
        [&view, target, tilt] {
            view.setCenter(target);
            view.setTransform(tilt);
        },
        [held, delegate, direction](bool) {
            held->removeFromSuperview();
            // The delegate is held weakly and is told only if it still exists when the exit
            // finishes.
            if (auto told = delegate.lock()) {
                told->viewWasChosen(*held, direction);
            }
        });
}

void goBack(View& view, SwipePan& pan) {
    const QPointF origin = pan.origin;
    // The view returns to the centre recorded at the start of the drag and loses its tilt.
    View::animate(SwipeToChoose::kReturnDuration, 0, AnimationOptionCurveEaseOut, [&view, origin] {
        view.setCenter(origin);
        view.setTransform(QTransform());
    });
    // The delegate is told at once, not when the return animation ends.
    if (auto delegate = pan.options.delegate.lock()) {
        delegate->viewDidCancelSwipe(view);
    }
}

void handlePan(SwipePan& pan) {
    View* view = pan.view();
    if (view == nullptr || pan.leaving) {
        return;
    }
    // Measuring in superview coordinates keeps the view's own movement from feeding back into the
    // translation.
    const QPointF translation = pan.translationInView(view->superview());
    switch (pan.state()) {
        case GestureRecognizer::State::Began:
            pan.origin = view->center();
            pan.hasOrigin = true;
            // Began records the origin, then applies the first movement like a Changed state.
            [[fallthrough]];
        case GestureRecognizer::State::Changed: {
            view->setCenter(pan.origin + translation);
            view->setTransform(tiltFor(translation.x()));
            if (pan.options.onPan) {
                pan.options.onPan(stateOf(translation, pan.options.threshold));
            }
            break;
        }
        case GestureRecognizer::State::Ended:
            // The move must go strictly past the threshold, and the view still needs a superview
            // to leave. Otherwise it returns.
            if (std::abs(translation.x()) > pan.options.threshold && view->superview() != nullptr) {
                leave(*view, directionOf(translation.x()), pan);
            } else {
                goBack(*view, pan);
            }
            break;
        case GestureRecognizer::State::Cancelled:
            goBack(*view, pan);
            break;
        default:
            break;
    }
}

}  // namespace

void SwipeToChoose::makeSwipeable(View& view, SwipeOptions options) {
    // Calling this again only replaces the options; no second recognizer is added, and the origin
    // and leaving state are kept.
    if (SwipePan* existing = panOf(view)) {
        existing->options = std::move(options);
        return;
    }
    auto pan = SwipePan::make(std::move(options));
    pan->addTarget(
        [](GestureRecognizer& recognizer) { handlePan(static_cast<SwipePan&>(recognizer)); });
    view.addGestureRecognizer(pan);
}

bool SwipeToChoose::isSwipeable(const View& view) {
    return panOf(view) != nullptr;
}

bool SwipeToChoose::swipe(View& view, SwipeDirection direction) {
    SwipePan* pan = panOf(view);
    // Returns false for a view that is not swipeable, is already leaving, has no superview, or is
    // given no direction.
    if (pan == nullptr || pan->leaving || view.superview() == nullptr ||
        direction == SwipeDirection::None) {
        return false;
    }
    // If the view was never dragged, its current centre becomes the recorded origin.
    if (!pan->hasOrigin) {
        pan->origin = view.center();
        pan->hasOrigin = true;
    }
    leave(view, direction, *pan);
    return true;
}

PanGestureRecognizer* SwipeToChoose::recognizer(const View& view) {
    // Null for a view that is not swipeable.
    return panOf(view);
}

}  // namespace platform
