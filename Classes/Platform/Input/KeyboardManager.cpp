/*
 * Keeps the focused text input clear of the keyboard by sliding one view up or down.
 * keyboardWillMove records whether the keyboard is up and where its top is, then defers to
 * focusDidMove. focusDidMove works out how far the input's window-level ancestor must rise. moveTo
 * applies only the difference from the current shift to that view's center, animated or at once.
 * moved_ and shift_ together hold the one view currently moved and by how much. moved_ is weak, so
 * a destroyed view simply drops the shift.
 */
#include "Platform/Input/KeyboardManager.h"

#include <algorithm>

#include "Platform/Input/Keyboard.h"
#include "Platform/Views/TextInput.h"
#include "Platform/Views/View.h"

namespace platform {

namespace {

// The view right under the root of the focused input's tree: what slides.
View* slidingAncestor(View& input) {
    // This climbs until the superview is the root. An input that is itself the root, or a direct
    // child of it, is returned unchanged.
    View* view = &input;
    while (view->superview() != nullptr && view->superview()->superview() != nullptr) {
        view = view->superview();
    }
    return view;
}

}  // namespace

KeyboardManager& KeyboardManager::instance() {
    static KeyboardManager manager;
    return manager;
}

void KeyboardManager::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        // Turning the manager off puts the view back at once, with no animation.
        moveTo(0, 0, AnimationOptionCurveEaseInOut);
    }
}

void KeyboardManager::disableWithin(const View& view) {
    // Expired entries are pruned first, so the list does not keep growing with screens that are
    // gone.
    std::erase_if(disabledWithin_, [](const auto& weak) { return weak.expired(); });
    disabledWithin_.push_back(view.weak_from_this());
}

void KeyboardManager::keyboardWillMove(const KeyboardTransition& transition) {
    keyboardUp_ = transition.isShowing();
    keyboardTop_ = transition.endFrame.top();
    // If the keyboard is going down or the manager is off, the view slides back with the
    // keyboard's own duration and curve.
    if (!keyboardUp_ || !enabled_) {
        moveTo(0, transition.duration, transition.curve);
        return;
    }
    focusDidMove();
}

void KeyboardManager::focusDidMove() {
    View* focus = View::firstResponder();
    if (!enabled_ || !keyboardUp_ || focus == nullptr ||
        dynamic_cast<TextInput*>(focus) == nullptr) {
        return;
    }
    if (moved_.expired()) {
        shift_ = 0;  // the view moved last is gone
    }
    for (const auto& weak : disabledWithin_) {
        if (auto off = weak.lock(); off && focus->isDescendantOf(off.get())) {
            moveTo(0, Keyboard::kAnimationDuration, AnimationOptionCurveEaseInOut);
            return;
        }
    }
    View* sliding = slidingAncestor(*focus);
    if (sliding == focus && focus->superview() == nullptr) {
        return;  // not in a window
    }
    // If a different tree was moved before, it is snapped back first. That moveTo also clears
    // moved_ and shift_.
    if (auto moved = moved_.lock(); moved && moved.get() != sliding) {
        moveTo(0, 0, AnimationOptionCurveEaseInOut);
    }
    // Where the input sits with the view at rest.
    const QRectF rest = focus->convertRectTo(focus->bounds(), nullptr).translated(0, shift_);
    const double needed = rest.bottom() + kMargin - keyboardTop_;
    // Example: rest bottom 500, margin 10 and keyboard top 415 need 95; with rest top 460 the
    // shift is 95. With rest top 40 it is capped at 40, so the input's top stops at the screen's
    // top. A negative need gives 0.
    const double shift = std::clamp(needed, 0.0, std::max(0.0, rest.top()));
    // moveTo acts on moved_, so it must be set before the call.
    moved_ = sliding->weak_from_this();
    moveTo(shift, Keyboard::kAnimationDuration, AnimationOptionCurveEaseInOut);
}

void KeyboardManager::touchBegan(View* hit) {
    View* focus = View::firstResponder();
    if (!resignsOnTouchOutside_ || focus == nullptr || dynamic_cast<TextInput*>(focus) == nullptr) {
        return;
    }
    // Walking up from the hit view, a touch on the focused input, inside it, or on any text input
    // keeps editing. A null hit skips the loop and resigns.
    for (View* v = hit; v != nullptr; v = v->superview()) {
        if (v == focus || dynamic_cast<TextInput*>(v) != nullptr) {
            return;
        }
    }
    focus->resignFirstResponder();
}

void KeyboardManager::moveTo(double shift, double duration, AnimationOptions curve) {
    auto moved = moved_.lock();
    // This does nothing without a live moved view or when the shift is unchanged. A vanished view
    // also zeroes shift_.
    if (!moved || shift == shift_) {
        if (!moved) {
            shift_ = 0;
        }
        return;
    }
    const QPointF center = moved->center();
    // Only the difference is applied. Example: going from 40 to 95 moves the center up 55 more.
    const QPointF target(center.x(), center.y() - (shift - shift_));
    shift_ = shift;
    if (duration <= 0) {
        moved->setCenter(target);
    } else {
        View::animate(
            duration, 0,
            curve | AnimationOptionBeginFromCurrentState | AnimationOptionAllowUserInteraction,
            [moved, target] { moved->setCenter(target); });
    }
    if (shift == 0) {
        moved_.reset();
    }
}

}  // namespace platform
