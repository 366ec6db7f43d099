/*
 * Turns raw finger points into Touch objects and routes each phase first to gesture recognizers,
 * then to the views the fingers were hit-tested into. dispatch is the single entry: intercept
 * removes fingers the interceptor claims, Began hit-tests each finger and collects enabled
 * recognizers from the hit view up through its ancestors, and later phases update the stored Touch
 * by id. Recognizers report state changes through an observer into recognizerChanged, which
 * cancels competitors and can stop view delivery for the rest of the sequence. Active fingers,
 * collected recognizers, the views-cancelled flag and the last tap's time, place and count persist
 * across calls.
 */
#include "Platform/Input/TouchDispatcher.h"

#include <QLineF>

#include <algorithm>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/GestureRecognizer.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/PageControl.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/Switch.h"

namespace platform {

namespace {

// A finger lifted within 0.35 s and 20 points of the last lift continues its tap count.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;

// The control whose default action is a single tap that the touch began in:
// a button, switch, segmented control or page control, enabled.
View* tapControlAt(View* view) {
    for (View* v = view; v != nullptr; v = v->superview()) {
        // The walk stops at the first tap control going up: if that one is disabled, no control
        // further up is considered.
        const bool tapControl = dynamic_cast<Button*>(v) || dynamic_cast<Switch*>(v) ||
                                dynamic_cast<SegmentedControl*>(v) || dynamic_cast<PageControl*>(v);
        if (tapControl) {
            return static_cast<Control*>(v)->isEnabled() ? v : nullptr;
        }
    }
    return nullptr;
}

// A single-finger single tap on such a control is the control's own: the tap
// recognizers of the views around it do not take it.
bool yieldsToControl(const GestureRecognizer& recognizer, const View* control) {
    const auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    // Example: a one-finger single-tap recognizer on an ancestor of an enabled button is skipped,
    // while a double-tap recognizer there, or one on the button itself, is kept.
    return control != nullptr && tap != nullptr && tap->numberOfTapsRequired() == 1 &&
           tap->numberOfTouchesRequired() == 1 && recognizer.view() != control;
}

}  // namespace

TouchDispatcher::~TouchDispatcher() {
    // The observers capture this, so they are cleared before a recognizer could call back into a
    // destroyed dispatcher.
    for (auto& r : recognizers_) {
        r->setStateObserver({});
    }
}

View* TouchDispatcher::hitTest(const QPointF& windowPoint) const {
    if (root_ == nullptr) {
        return nullptr;
    }
    bool invertible = false;
    // The root's transform maps root space into window space; its inverse brings the window point
    // into root space, and a non-invertible transform (such as zero scale) hits nothing.
    const QTransform toRoot = root_->transformToSuperview().inverted(&invertible);
    return invertible ? root_->hitTest(toRoot.map(windowPoint)) : nullptr;
}

void TouchDispatcher::collectRecognizers(View* view) {
    const View* control = tapControlAt(view);
    for (View* v = view; v != nullptr; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            // A second finger landing in the same view tree must not register a recognizer twice,
            // which would feed it every touch twice.
            if (!r->isEnabled() || yieldsToControl(*r, control) ||
                std::find(recognizers_.begin(), recognizers_.end(), r) != recognizers_.end()) {
                continue;
            }
            // A recognizer left finished from an earlier sequence starts over from Possible.
            if (r->isFinished()) {
                r->reset();
            }
            r->setStateObserver([this](GestureRecognizer& g) { recognizerChanged(g); });
            recognizers_.push_back(r);
        }
    }
}

Touches TouchDispatcher::touchesFor(const GestureRecognizer& recognizer,
                                    const Touches& touches) const {
    Touches out;
    for (const auto& t : touches) {
        auto v = t->view.lock();
        if (v && recognizer.view() != nullptr && v->isDescendantOf(recognizer.view())) {
            if (!recognizer.shouldReceiveTouch ||
                recognizer.shouldReceiveTouch(const_cast<GestureRecognizer&>(recognizer), *t)) {
                out.push_back(t);
            }
        }
    }
    return out;
}

void TouchDispatcher::recognizerChanged(GestureRecognizer& recognizer) {
    using State = GestureRecognizer::State;
    const State s = recognizer.state();
    // Only Began and Ended settle competition; Changed, Failed and other states pass through.
    if (s != State::Began && s != State::Ended) {
        return;
    }
    // Iterates a copy, so the loop is unaffected if recognizers_ changes during a callback.
    const auto others = recognizers_;
    for (const auto& other : others) {
        if (other.get() == &recognizer || other->state() != State::Possible) {
            continue;
        }
        // Either side may allow both to run; otherwise the recognizer still waiting in Possible is
        // cancelled, and only those in Possible are touched.
        const bool together = (recognizer.shouldRecognizeSimultaneously &&
                               recognizer.shouldRecognizeSimultaneously(recognizer, *other)) ||
                              (other->shouldRecognizeSimultaneously &&
                               other->shouldRecognizeSimultaneously(*other, recognizer));
        if (!together) {
            other->touchesCancelled(touchesFor(*other, {}));
        }
    }
    if (recognizer.cancelsTouchesInView() && !active_.empty()) {
        cancelViewTouches();
    }
}

void TouchDispatcher::cancelViewTouches() {
    // Runs once per sequence; the flag is cleared when a new sequence begins with no fingers down.
    if (viewsCancelled_) {
        return;
    }
    viewsCancelled_ = true;
    Touches all;
    for (auto& [id, t] : active_) {
        all.push_back(t);
    }
    std::map<View*, Touches> byView;
    // byView is keyed by raw pointers, so these shared pointers hold the views alive while their
    // touchesCancelled runs.
    std::vector<View::Ptr> keep;
    for (const auto& t : all) {
        if (auto v = t->view.lock()) {
            byView[v.get()].push_back(t);
            keep.push_back(v);
        }
    }
    for (auto& [v, touches] : byView) {
        v->touchesCancelled(touches);
    }
}

void TouchDispatcher::deliverToViews(TouchPhase phase, const Touches& touches) {
    // Once a recognizer took over, views get nothing more, not even Ended, until the next
    // sequence.
    if (viewsCancelled_) {
        return;
    }
    // A vector rather than a map keeps views in the order their first touch appears.
    std::vector<std::pair<View::Ptr, Touches>> byView;
    for (const auto& t : touches) {
        auto v = t->view.lock();
        if (!v) {
            continue;
        }
        auto it =
            std::find_if(byView.begin(), byView.end(), [&](const auto& e) { return e.first == v; });
        if (it == byView.end()) {
            byView.push_back({v, {t}});
        } else {
            it->second.push_back(t);
        }
    }
    for (auto& [v, group] : byView) {
        switch (phase) {
            case TouchPhase::Began:
                v->touchesBegan(group);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                v->touchesMoved(group);
                break;
            case TouchPhase::Ended:
                v->touchesEnded(group);
                break;
            case TouchPhase::Cancelled:
                v->touchesCancelled(group);
                break;
        }
    }
}

std::vector<TouchDispatcher::Point> TouchDispatcher::intercept(TouchPhase phase,
                                                               const std::vector<Point>& points) {
    std::vector<Point> rest;
    for (const Point& p : points) {
        // Only Began asks the interceptor; later phases go by whether the id was claimed at Began.
        const bool taken = phase == TouchPhase::Began
                               ? interceptor_ && interceptor_(phase, p.location)
                               : intercepted_.count(p.id) > 0;
        if (!taken) {
            rest.push_back(p);
        } else if (phase == TouchPhase::Began) {
            intercepted_.insert(p.id);
        } else {
            if (interceptor_) {
                interceptor_(phase, p.location);
            }
            // The finger is forgotten after its last phase, so a reused id is asked about afresh.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                intercepted_.erase(p.id);
            }
        }
    }
    return rest;
}

// NOLINTNEXTLINE(readability-function-size): touches, recognizers, views in one pass.
void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Point>& all) {
    const std::vector<Point> points = intercept(phase, all);
    if (points.empty()) {
        return;
    }
    const double now = MainQueue::instance().now();
    Touches touches;
    if (phase == TouchPhase::Began) {
        // Pruning happens only when a fresh sequence starts. Finished recognizers are reset and
        // detached, those still Possible stay for the next touches, and any in another state are
        // dropped.
        if (active_.empty()) {
            viewsCancelled_ = false;
            std::vector<std::shared_ptr<GestureRecognizer>> kept;
            for (auto& r : recognizers_) {
                if (r->isFinished()) {
                    r->reset();
                    r->setStateObserver({});
                } else if (r->state() == GestureRecognizer::State::Possible) {
                    kept.push_back(r);  // e.g. a tap waiting for its next tap
                }
            }
            recognizers_ = std::move(kept);
        }
        for (const Point& p : points) {
            auto t = std::make_shared<Touch>();
            t->id = p.id;
            t->phase = TouchPhase::Began;
            t->location = t->previousLocation = t->startLocation = p.location;
            t->timestamp = t->startTimestamp = now;
            // Example: a finger lifted at t = 1.00 at (100, 100) with tapCount 1; one landing at t
            // = 1.30 at (110, 105) is 0.30 s and about 11 points away, so it gets tapCount 2.
            // lastTapTime_ starts at -1, so the first finger always gets 1.
            const bool again = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                               QLineF(lastTapLocation_, p.location).length() <= kMultiTapDistance;
            t->tapCount = again ? lastTapCount_ + 1 : 1;
            View* hit = hitTest(p.location);
            // Ending editing runs delegates: the view is held meanwhile.
            const std::shared_ptr<View> held = hit ? hit->weak_from_this().lock() : nullptr;
            // Called with null too, when the point hits nothing.
            KeyboardManager::instance().touchBegan(hit);
            if (hit != nullptr) {
                t->view = hit->weak_from_this();
                collectRecognizers(hit);
            }
            active_[p.id] = t;
            touches.push_back(t);
        }
    } else {
        for (const Point& p : points) {
            auto it = active_.find(p.id);
            // Ids not seen at Began, or already ended, are ignored.
            if (it == active_.end()) {
                continue;
            }
            auto& t = it->second;
            t->phase = phase;
            t->previousLocation = t->location;
            // A cancelled finger keeps its last real location; the given point is ignored.
            if (phase != TouchPhase::Cancelled) {
                t->location = p.location;
            }
            t->timestamp = now;
            touches.push_back(t);
        }
    }
    if (touches.empty()) {
        return;
    }
    // Recognizers first, then the views.
    const auto recognizers = recognizers_;
    for (const auto& r : recognizers) {
        // Finished recognizers skip Began and Moved but still receive Ended and Cancelled.
        if (r->isFinished() && phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) {
            continue;
        }
        const Touches mine = touchesFor(*r, touches);
        if (mine.empty()) {
            continue;
        }
        switch (phase) {
            case TouchPhase::Began:
                r->touchesBegan(mine);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                r->touchesMoved(mine);
                break;
            case TouchPhase::Ended:
                r->touchesEnded(mine);
                break;
            case TouchPhase::Cancelled:
                r->touchesCancelled(mine);
                break;
        }
    }
    deliverToViews(phase, touches);

    // Only Ended updates the multi-tap record, and with several fingers lifting together the last
    // one in the list sets it.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& t : touches) {
            if (phase == TouchPhase::Ended) {
                lastTapTime_ = now;
                lastTapLocation_ = t->location;
                lastTapCount_ = t->tapCount;
            }
            // Removing the finger here, after delivery, keeps active_ non-empty during callbacks
            // of the last lift.
            active_.erase(t->id);
        }
    }
}

void TouchDispatcher::cancelAll() {
    // Intercepted fingers never enter active_, so they are not cancelled here and the interceptor
    // is not called.
    std::vector<Point> points;
    for (auto& [id, t] : active_) {
        points.push_back({id, t->location});
    }
    if (!points.empty()) {
        dispatch(TouchPhase::Cancelled, points);
    }
}

}  // namespace platform
