/*
 * Target-action control that turns the view's touch callbacks into a highlight state and control
 * events for its targets. Each target pairs an event mask with a callable, and sendActions calls
 * every target whose mask overlaps the events. A touch's path runs touchesBegan, then touchesMoved
 * (any number of times), then touchesEnded or touchesCancelled. Along it, tracking_ and
 * touchInside_ drive the beginTracking, continueTracking and endTracking hooks and decide between
 * the inside and outside events. A change to enabled, selected or highlighted calls stateDidChange
 * only when the value actually changes.
 */
#include "Platform/Views/Control.h"

#include <algorithm>

#include "Platform/Input/Touch.h"

namespace platform {

namespace {

// Slop in points on every side of the bounds: with bounds 0,0,100×40, a touch still counts as
// inside from x −70 to 170 and y −70 to 110.
constexpr double kTouchSlop = 70;

}  // namespace

Control::Control() = default;
Control::Control(const QRectF& frame) : View(frame) {}
Control::~Control() = default;

// Ids start at 1 and rise by one for each target, so removing a target never frees its id for
// reuse.
Control::TargetId Control::addTarget(ControlEvents events, Action action) {
    const TargetId id = nextId_++;
    targets_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeTarget(TargetId id) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](const Target& t) { return t.id == id; }),
                   targets_.end());
}

void Control::removeAllTargets() {
    targets_.clear();
}

// True when any target's mask shares a bit with `events`; hasTargets(0) is always false.
bool Control::hasTargets(ControlEvents events) const {
    return std::any_of(targets_.begin(), targets_.end(),
                       [&](const Target& t) { return (t.events & events) != 0; });
}

void Control::sendActions(ControlEvents events) {
    // Holds the control alive in case an action releases its last owner. Iterating over a copy
    // means a target removed during this pass is still called in it.
    auto keep = shared_from_this();
    const auto targets = targets_;  // a target may remove targets
    for (const Target& t : targets) {
        if ((t.events & events) != 0 && t.action) {
            t.action(*this);
        }
    }
}

// Flags are OR-ed together: a disabled, selected control reports 2|4 = 6.
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) {
        s |= ControlStateHighlighted;
    }
    if (!enabled_) {
        s |= ControlStateDisabled;
    }
    if (selected_) {
        s |= ControlStateSelected;
    }
    return s;
}

void Control::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        // Clears the highlight directly, without going through setHighlighted, so disabling calls
        // stateDidChange once.
        if (!enabled) {
            highlighted_ = false;
        }
        stateDidChange();
    }
}

void Control::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        stateDidChange();
    }
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        stateDidChange();
    }
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

// Returning null lets the hit test fall through to the views underneath.
View* Control::hitTest(const QPointF& point) {
    // A disabled control swallows nothing: touches go to what lies beneath.
    if (!enabled_) {
        return nullptr;
    }
    return View::hitTest(point);
}

bool Control::touchIsInside(const Touch& touch) const {
    const QPointF p = touch.locationInView(this);
    return bounds().adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop).contains(p);
}

bool Control::beginTracking(const Touch&) {
    return true;
}
bool Control::continueTracking(const Touch&) {
    return true;
}
void Control::endTracking(const Touch*) {}

void Control::touchesBegan(const Touches& touches) {
    if (!enabled_ || touches.empty()) {
        return;
    }
    // Only the first touch is followed. Highlighting happens even when beginTracking declines the
    // touch; the result only decides whether the tracking hooks run later.
    auto keep = shared_from_this();
    const Touch& touch = *touches.front();
    touchInside_ = true;
    tracking_ = beginTracking(touch);
    setHighlighted(true);
    sendActions(touch.tapCount > 1 ? (ControlEventTouchDown | ControlEventTouchDownRepeat)
                                   : ControlEventTouchDown);
}

void Control::touchesMoved(const Touches& touches) {
    if (!enabled_ || touches.empty()) {
        return;
    }
    auto keep = shared_from_this();
    const Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = touchIsInside(touch);
    setHighlighted(touchInside_);
    // Once continueTracking returns false, tracking stays off until the next touchesBegan.
    if (tracking_) {
        tracking_ = continueTracking(touch);
    }
    // Every move sends DragInside or DragOutside; crossing the slop edge inward also adds
    // DragEnter, and crossing outward adds DragExit.
    ControlEvents events =
        touchInside_ ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    if (wasInside != touchInside_) {
        events |= touchInside_ ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    }
    sendActions(events);
}

// Unlike touchesBegan, this also runs when the control is disabled, so tracking ends and the
// highlight clears; only the TouchUp event is withheld.
void Control::touchesEnded(const Touches& touches) {
    if (touches.empty()) {
        return;
    }
    auto keep = shared_from_this();
    const Touch& touch = *touches.front();
    touchInside_ = touchIsInside(touch);
    const bool wasTracking = tracking_;
    tracking_ = false;
    if (wasTracking) {
        endTracking(&touch);
    }
    setHighlighted(false);
    if (enabled_) {
        sendActions(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
    }
    // Reset only after the actions run, so isTouchInside still reports the outcome inside them.
    touchInside_ = false;
}

void Control::touchesCancelled(const Touches&) {
    auto keep = shared_from_this();
    const bool wasTracking = tracking_;
    tracking_ = false;
    touchInside_ = false;
    if (wasTracking) {
        // A null touch tells endTracking that the touch was cancelled rather than lifted.
        endTracking(nullptr);
    }
    setHighlighted(false);
    sendActions(ControlEventTouchCancel);
}

}  // namespace platform
