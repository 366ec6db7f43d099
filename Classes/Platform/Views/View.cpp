/*
 * Gives every view its geometry model (bounds, position, anchor point, transform), a place in the
 * subview tree with the window carried down to every descendant, and layout and display flags that
 * pass redraw requests up to the window. Property setters go through animateChange(), so inside an
 * open AnimationTransaction a change records an animation from the presentation value to the new
 * model value. presentation() overlays the running keyed animations on model_. Hit testing walks
 * subviews front to back in each child's own coordinates. Touches not handled travel up the
 * superview chain. A single first responder for the whole process is kept weakly, so a destroyed
 * view drops out on its own.
 */
#include "Platform/Views/View.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationTransaction.h"
#include "Platform/Input/GestureRecognizer.h"
#include "Platform/Screens/Window.h"

namespace platform {

namespace {

// Weak, so a destroyed first responder reads as none without any cleanup. As a function-local
// static it is created on first use.
std::weak_ptr<View>& firstResponderSlot() {
    static std::weak_ptr<View> slot;
    return slot;
}

// Only the curve bits of the options are read; ease-in-out also covers any curve value not listed.
TimingFunction curveOf(AnimationOptions options) {
    switch (options & kAnimationCurveMask) {
        case AnimationOptionCurveEaseIn:
            return TimingFunction::easeIn();
        case AnimationOptionCurveEaseOut:
            return TimingFunction::easeOut();
        case AnimationOptionCurveLinear:
            return TimingFunction::linear();
        default:
            return TimingFunction::easeInEaseOut();
    }
}

}  // namespace

View::View() = default;

View::View(const QRectF& frame) {
    setFrame(frame);
}

// Subviews get window hooks here, but no superview hooks. Animations are detached with false, as
// in removeAnimation, unlike the true used when one finishes.
View::~View() {
    for (auto& recognizer : gestureRecognizers_) {
        recognizer->setView(nullptr);
    }
    for (auto& entry : animations_) {
        entry.second->detach(false);
    }
    for (auto& sub : subviews_) {
        sub->superview_ = nullptr;
        sub->setWindowRecursive(nullptr);
    }
}

// ---------------------------------------------------------------- geometry

QSizeF View::untransformedSize(const QSizeF& size) const {
    // Where the transform keeps rectangles upright (a scale, a quarter turn),
    // the bounds are what the transform turns into the size, so that frame()
    // reads back the frame set. Other transforms leave the size as it is.
    const QTransform& t = model_.transform;
    // Example for a scale of 2: a frame of 100×50 gives bounds of 50×25. For a quarter turn at
    // scale 1, m11 and m22 are zero and the axes swap, so 100×50 gives 50×100.
    const auto zero = [](double value) { return qFuzzyIsNull(value); };
    if (zero(t.m12()) && zero(t.m21()) && !zero(t.m11()) && !zero(t.m22())) {
        return {size.width() / std::abs(t.m11()), size.height() / std::abs(t.m22())};
    }
    if (zero(t.m11()) && zero(t.m22()) && !zero(t.m12()) && !zero(t.m21())) {
        return {size.height() / std::abs(t.m12()), size.width() / std::abs(t.m21())};
    }
    return size;
}

QRectF View::frame() const {
    return transformToSuperview().mapRect(QRectF(model_.bounds));
}

// The bounds origin is kept and only the size is set. The position is the frame's anchor point:
// with anchor (0.5, 0.5), frame (10, 20, 100, 50) gives position (60, 45).
void View::setFrame(const QRectF& frame) {
    const QRectF normalized = frame.normalized();
    QRectF b = model_.bounds;
    b.setSize(untransformedSize(normalized.size()));
    setBounds(b);
    setCenter(QPointF(normalized.x() + anchorPoint_.x() * normalized.width(),
                      normalized.y() + anchorPoint_.y() * normalized.height()));
}

void View::setBounds(const QRectF& bounds) {
    if (bounds == model_.bounds) {
        return;
    }
    const QRectF old = model_.bounds;
    // The animation is recorded before the model changes, so it starts from what is on screen now.
    // Only a size change reaches boundsDidChange; moving the origin alone lays out nothing.
    animateChange(QStringLiteral("bounds"), presentation().bounds, bounds);
    setBoundsInternal(bounds);
    if (old.size() != bounds.size()) {
        boundsDidChange(old);
    }
}

void View::setBoundsInternal(const QRectF& bounds) {
    model_.bounds = bounds;
    setNeedsDisplay();
}

// Autoresizing uses the old size to work out each subview's margins.
void View::boundsDidChange(const QRectF& oldBounds) {
    setNeedsLayout();
    if (autoresizesSubviews_) {
        resizeSubviews(oldBounds.size());
    }
}

void View::setCenter(const QPointF& center) {
    setPosition(center, true);
}

void View::setPosition(const QPointF& position, bool) {
    if (position == model_.position) {
        return;
    }
    animateChange(QStringLiteral("position"), presentation().position, position);
    model_.position = position;
    if (superview_ != nullptr) {
        superview_->setNeedsDisplay();
    }
}

void View::setAnchorPoint(const QPointF& anchor) {
    anchorPoint_ = anchor;
    setNeedsDisplay();
}

void View::setTransform(const QTransform& transform) {
    if (transform == model_.transform) {
        return;
    }
    animateChange(QStringLiteral("transform"), presentation().transform, transform);
    model_.transform = transform;
    setNeedsDisplay();
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so setting 1.5 over 1.0 is a no-op that starts no animation.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == model_.opacity) {
        return;
    }
    animateChange(QStringLiteral("opacity"), presentation().opacity, alpha);
    model_.opacity = alpha;
    setNeedsDisplay();
}

void View::setBackgroundColor(const QColor& color) {
    if (color == model_.backgroundColor) {
        return;
    }
    animateChange(QStringLiteral("backgroundColor"), presentation().backgroundColor, color);
    model_.backgroundColor = color;
    setNeedsDisplay();
}

void View::setBackgroundPattern(const Image& pattern) {
    backgroundPattern_ = pattern;
    setNeedsDisplay();
}

// Inside a transaction, only the change is recorded; the setter then still stores the model value.
// Outside one, only a block animation on the same key is removed; other animations keep running.
void View::animateChange(const QString& keyPath, const QVariant& from, const QVariant& to) {
    if (AnimationTransaction* transaction = AnimationTransaction::current()) {
        transaction->animate(*this, keyPath, from, to);
        return;
    }
    // A direct change cuts the block animation of that property short.
    if (auto running = animationForKey(keyPath)) {
        if (running->valueAs<bool>(QStringLiteral("blockAnimation"))) {
            removeAnimation(keyPath);
        }
    }
}

// ------------------------------------------------------------------- looks

void View::setHidden(bool hidden) {
    if (hidden_ != hidden) {
        hidden_ = hidden;
        setNeedsDisplay();
    }
}

void View::setClipsToBounds(bool clips) {
    clipsToBounds_ = clips;
    setNeedsDisplay();
}

void View::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    setNeedsDisplay();
}

void View::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    setNeedsDisplay();
}

void View::setBorderColor(const QColor& color) {
    borderColor_ = color;
    setNeedsDisplay();
}

void View::setShadowColor(const QColor& color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void View::setShadowOpacity(double opacity) {
    shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
    setNeedsDisplay();
}

void View::setShadowOffset(const QSizeF& offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void View::setShadowRadius(double radius) {
    shadowRadius_ = std::max(0.0, radius);
    setNeedsDisplay();
}

void View::setShadowPath(std::optional<QPainterPath> path) {
    shadowPath_ = std::move(path);
    setNeedsDisplay();
}

void View::setMaskPath(std::optional<QPainterPath> path) {
    maskPath_ = std::move(path);
    setNeedsDisplay();
}

// -------------------------------------------------------------------- tree

void View::addSubview(Ptr view) {
    // Appended last, and hitTest checks the last subview first, so the new view is in front.
    insertAt(std::move(view), int(subviews_.size()));
}

void View::insertSubview(Ptr view, int index) {
    insertAt(std::move(view), index);
}

void View::insertSubviewAbove(Ptr view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const Ptr& v) { return v.get() == sibling; });
    if (it == subviews_.end()) {
        addSubview(std::move(view));
        return;
    }
    // Corrects for a view already in this list ahead of the sibling: erasing it shifts the sibling
    // left. With [A, B, C], moving A above B gives index 2, then 1, and the result is [B, A, C].
    int index = int(it - subviews_.begin()) + 1;
    if (view->superview_ == this && view->indexInSuperview() < index) {
        --index;
    }
    insertAt(std::move(view), index);
}

void View::insertSubviewBelow(Ptr view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const Ptr& v) { return v.get() == sibling; });
    // An unknown sibling sends the view to the back, just as an unknown sibling in
    // insertSubviewAbove sends it to the front.
    if (it == subviews_.end()) {
        insertAt(std::move(view), 0);
        return;
    }
    int index = int(it - subviews_.begin());
    // With [A, B, C], moving A below C gives index 2, then 1, and the result is [B, A, C].
    if (view->superview_ == this && view->indexInSuperview() < index) {
        --index;
    }
    insertAt(std::move(view), index);
}

void View::insertAt(Ptr view, int index) {
    // isDescendantOf(view) is true when this view lies inside `view`, so adding an ancestor is
    // refused as well.
    if (!view || view.get() == this || isDescendantOf(view.get())) {
        return;  // no cycles
    }
    if (view->superview_ == this) {
        // A move among siblings: no hooks, only the order changes.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        subviews_.erase(it);
        // Clamped after the erase, because the list is one shorter by then.
        index = std::clamp(index, 0, int(subviews_.size()));
        subviews_.insert(subviews_.begin() + index, view);
        setNeedsDisplay();
        return;
    }
    // Hooks run in this order: willMoveToSuperview, the old parent's removal (which may resign
    // first responder), the window change, then didMoveToSuperview and didAddSubview. An index of
    // -3 inserts at the front.
    view->willMoveToSuperview(this);
    if (view->superview_ != nullptr) {
        view->detachFromSuperview();
    }
    index = std::clamp(index, 0, int(subviews_.size()));
    subviews_.insert(subviews_.begin() + index, view);
    view->superview_ = this;
    if (view->window_ != window_) {
        view->setWindowRecursive(window_);
    }
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->setNeedsLayout();
    setNeedsDisplay();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const Ptr& v) { return v.get() == view; });
    if (it != subviews_.end()) {
        // The shared copy keeps the view alive between the erase and the reinsert.
        Ptr keep = *it;
        subviews_.erase(it);
        subviews_.push_back(std::move(keep));
        setNeedsDisplay();
    }
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const Ptr& v) { return v.get() == view; });
    if (it != subviews_.end()) {
        Ptr keep = *it;
        subviews_.erase(it);
        subviews_.insert(subviews_.begin(), std::move(keep));
        setNeedsDisplay();
    }
}

void View::exchangeSubviews(int first, int second) {
    const int n = int(subviews_.size());
    // Out-of-range indices are ignored. No hooks run; only the order changes.
    if (first >= 0 && second >= 0 && first < n && second < n) {
        std::swap(subviews_[size_t(first)], subviews_[size_t(second)]);
        setNeedsDisplay();
    }
}

// Needs a non-null superview_. The first responder resigns only while the old parent is in a
// window. The window is cleared last, after the view has left the list.
void View::detachFromSuperview() {
    View* parent = superview_;
    parent->willRemoveSubview(this);
    if (isFirstResponder() && parent->window_ != nullptr) {
        resignFirstResponder();
    }
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [&](const Ptr& v) { return v.get() == this; });
    Ptr keep = *it;  // stays alive until the caller takes it
    parent->subviews_.erase(it);
    superview_ = nullptr;
    parent->setNeedsDisplay();
    if (window_ != nullptr) {
        setWindowRecursive(nullptr);
    }
}

View::Ptr View::removeFromSuperview() {
    if (superview_ == nullptr) {
        return nullptr;
    }
    // Needs the view to be owned by a shared_ptr. Without a superview it returns null and runs no
    // hooks.
    Ptr keep = shared_from_this();
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    return keep;
}

bool View::isDescendantOf(const View* view) const {
    // Starts from itself, so a view counts as its own descendant.
    for (const View* v = this; v != nullptr; v = v->superview_) {
        if (v == view) {
            return true;
        }
    }
    return false;
}

// Searches depth-first, this view before its subviews and earlier subviews first; the first match
// wins.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return this;
    }
    for (const auto& sub : subviews_) {
        if (View* found = sub->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

Window* View::window() const {
    return window_;
}

int View::indexInSuperview() const {
    if (superview_ == nullptr) {
        return -1;
    }
    const auto& siblings = superview_->subviews_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return int(i);
        }
    }
    return -1;
}

void View::setWindowRecursive(Window* window) {
    // The early return also stops the descent into a subtree that already has this window.
    // didMoveToWindow runs after the whole subtree has moved.
    if (window_ == window) {
        return;
    }
    willMoveToWindow(window);
    window_ = window;
    for (const auto& sub : subviews_) {
        sub->setWindowRecursive(window);
    }
    didMoveToWindow();
}

// ----------------------------------------------------------- layout/draw

void View::setNeedsLayout() {
    needsLayout_ = true;
    setNeedsDisplay();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews, so a setNeedsLayout made during layout stays
        // set for the next pass. A parent lays out before its children.
        needsLayout_ = false;
        layoutSubviews();
    }
    // A copy: layout may add or remove subviews.
    const std::vector<Ptr> subs = subviews_;
    for (const auto& sub : subs) {
        sub->layoutIfNeeded();
    }
}

void View::draw(QPainter&, const QRectF&) {}

// Requests go to the window, so a view outside any window ignores them.
void View::setNeedsDisplay() {
    if (window_ != nullptr) {
        window_->setNeedsDisplay();
    }
}

QSizeF View::sizeThatFits(const QSizeF&) const {
    return model_.bounds.size();
}

// Proposes the current bounds size and keeps the frame's top-left corner.
void View::sizeToFit() {
    const QSizeF size = sizeThatFits(model_.bounds.size());
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), size));
}

void View::resizeSubviews(const QSizeF& oldSize) {
    for (const auto& sub : subviews_) {
        if (sub->autoresizingMask_ != AutoresizingNone) {
            sub->autoresize(oldSize, model_.bounds.size());
        }
    }
}

// Example, width from 100 to 150 with x = 10, w = 80, r = 10. FlexibleWidth alone gives w = 130
// and leaves r at 10. Flexible left and right margins give a sum of 20, so x = 35 and r = 150 - 35
// - 80 = 35. The trailing part is always what is left over, and a negative size is clamped to 0.
void View::autoresize(const QSizeF& oldSize, const QSizeF& newSize) {
    // Spreads the change over the flexible parts of each axis in proportion
    // to their present lengths (equally when they are all zero).
    auto spread = [](double delta, double total, double& lead, double& length, double& trail,
                     bool fLead, bool fLength, bool fTrail) {
        const int flexible = int(fLead) + int(fLength) + int(fTrail);
        if (flexible == 0 || delta == 0) {
            return;
        }
        const double sum = (fLead ? lead : 0) + (fLength ? length : 0) + (fTrail ? trail : 0);
        auto share = [&](double part) { return sum > 0 ? delta * part / sum : delta / flexible; };
        const double dLead = fLead ? share(lead) : 0;
        const double dLength = fLength ? share(length) : 0;
        lead += dLead;
        length += dLength;
        trail = total + delta - lead - length;
    };
    const QRectF f = frame();
    double x = f.x(), w = f.width(), r = oldSize.width() - f.right();
    double y = f.y(), h = f.height(), b = oldSize.height() - f.bottom();
    const unsigned m = autoresizingMask_;
    spread(newSize.width() - oldSize.width(), oldSize.width(), x, w, r, m & FlexibleLeftMargin,
           m & FlexibleWidth, m & FlexibleRightMargin);
    spread(newSize.height() - oldSize.height(), oldSize.height(), y, h, b, m & FlexibleTopMargin,
           m & FlexibleHeight, m & FlexibleBottomMargin);
    setFrame(QRectF(x, y, std::max(0.0, w), std::max(0.0, h)));
}

// ------------------------------------------------------------- coordinates

QTransform View::transformToSuperview() const {
    // The bounds point under the anchor is moved to the origin, transformed about it, then placed
    // at position. Bounds (0, 0, 100, 50) with anchor 0.5 put (50, 25) at the position.
    const QRectF& b = model_.bounds;
    return QTransform::fromTranslate(-b.x() - anchorPoint_.x() * b.width(),
                                     -b.y() - anchorPoint_.y() * b.height()) *
           model_.transform * QTransform::fromTranslate(model_.position.x(), model_.position.y());
}

QTransform View::presentationTransformToSuperview() const {
    const LayerState s = presentation();
    // The anchor point is not animated, so the model value is used here.
    const QRectF& b = s.bounds;
    return QTransform::fromTranslate(-b.x() - anchorPoint_.x() * b.width(),
                                     -b.y() - anchorPoint_.y() * b.height()) *
           s.transform * QTransform::fromTranslate(s.position.x(), s.position.y());
}

QTransform View::transformToWindow() const {
    QTransform t;
    for (const View* v = this; v != nullptr; v = v->superview_) {
        // Qt maps row vectors, so the child's transform is applied first, then each ancestor's,
        // the root's own transform included.
        t = t * v->transformToSuperview();
    }
    return t;
}

QPointF View::convertPointTo(const QPointF& point, const View* to) const {
    const QPointF inWindow = transformToWindow().map(point);
    // A null `to` means window coordinates.
    return to == nullptr ? inWindow : to->transformToWindow().inverted().map(inWindow);
}

QPointF View::convertPointFrom(const QPointF& point, const View* from) const {
    const QPointF inWindow = from == nullptr ? point : from->transformToWindow().map(point);
    return transformToWindow().inverted().map(inWindow);
}

QRectF View::convertRectTo(const QRectF& rect, const View* to) const {
    QTransform t = transformToWindow();
    if (to != nullptr) {
        t = t * to->transformToWindow().inverted();
    }
    return t.mapRect(rect);
}

QRectF View::convertRectFrom(const QRectF& rect, const View* from) const {
    QTransform t = from == nullptr ? QTransform() : from->transformToWindow();
    t = t * transformToWindow().inverted();
    return t.mapRect(rect);
}

// ------------------------------------------------------------- hit testing

View* View::hitTest(const QPointF& point) {
    // Nearly transparent views (opacity below 0.01) are skipped. Because the bounds test comes
    // first, parts of subviews lying outside this view are never hit, even when nothing is
    // clipped.
    if (hidden_ || !userInteractionEnabled_ || model_.opacity < 0.01 || !pointInside(point)) {
        return nullptr;
    }
    // A view moved by a block animation takes no touches while it runs,
    // unless the animation allowed them.
    for (const auto& entry : animations_) {
        const Animation& a = *entry.second;
        if (a.valueAs<bool>(QStringLiteral("blockAnimation")) &&
            !a.valueAs<bool>(QStringLiteral("allowsUserInteraction")) && a.isRunning() &&
            a.elapsed() < a.beginTime() + a.activeDuration()) {
            return nullptr;
        }
    }
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const View& sub = **it;
        bool invertible = false;
        // A non-invertible transform, such as a zero scale, cannot take a point, so that subview
        // is skipped.
        const QTransform toSub = sub.transformToSuperview().inverted(&invertible);
        if (!invertible) {
            continue;
        }
        if (View* hit = (*it)->hitTest(toSub.map(point))) {
            return hit;
        }
    }
    return this;
}

bool View::pointInside(const QPointF& point) const {
    const QRectF& b = model_.bounds;
    // Half-open: the right and bottom edges are outside.
    return point.x() >= b.left() && point.x() < b.right() && point.y() >= b.top() &&
           point.y() < b.bottom();
}

// ----------------------------------------------------------------- touches

void View::touchesBegan(const Touches& touches) {
    // An unhandled touch climbs the chain until it reaches the top view, which drops it.
    if (superview_ != nullptr) {
        superview_->touchesBegan(touches);
    }
}

void View::touchesMoved(const Touches& touches) {
    if (superview_ != nullptr) {
        superview_->touchesMoved(touches);
    }
}

void View::touchesEnded(const Touches& touches) {
    if (superview_ != nullptr) {
        superview_->touchesEnded(touches);
    }
}

void View::touchesCancelled(const Touches& touches) {
    if (superview_ != nullptr) {
        superview_->touchesCancelled(touches);
    }
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) {
        return;
    }
    // A recognizer belongs to at most one view, so it is taken off its old view first.
    if (View* old = recognizer->view()) {
        old->removeGestureRecognizer(recognizer.get());
    }
    recognizer->setView(this);
    gestureRecognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it != gestureRecognizers_.end()) {
        (*it)->setView(nullptr);
        gestureRecognizers_.erase(it);
    }
}

// ---------------------------------------------------------- first responder

bool View::becomeFirstResponder() {
    // A current first responder can veto its resignation, and then this view does not take over.
    if (!canBecomeFirstResponder()) {
        return false;
    }
    auto current = firstResponderSlot().lock();
    if (current.get() == this) {
        return true;
    }
    if (current && !current->resignFirstResponder()) {
        return false;
    }
    firstResponderSlot() = weak_from_this();
    return true;
}

// The base version always agrees. It clears the slot only when this view holds it.
bool View::resignFirstResponder() {
    if (firstResponderSlot().lock().get() == this) {
        firstResponderSlot().reset();
    }
    return true;
}

bool View::isFirstResponder() const {
    return firstResponderSlot().lock().get() == this;
}

bool View::endEditing() {
    auto current = firstResponderSlot().lock();
    // Resigns only a first responder within this subtree, this view included. When there is none,
    // it returns false.
    if (current && current->isDescendantOf(this)) {
        return current->resignFirstResponder();
    }
    return false;
}

View* View::firstResponder() {
    return firstResponderSlot().lock().get();
}

// --------------------------------------------------------------- animation

void View::animate(double duration, Changes changes, Completion completion) {
    animate(duration, 0, AnimationOptionNone, std::move(changes), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, Changes changes,
                   Completion completion) {
    // The transaction lives on the stack for the length of run(), and setter calls made inside
    // `changes` record into it.
    AnimationTransaction transaction(duration, delay, options, curveOf(options),
                                     std::move(completion));
    transaction.run(changes);
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double velocity,
                             AnimationOptions options, Changes changes, Completion completion) {
    AnimationTransaction transaction(duration, delay, options,
                                     TimingFunction::spring(dampingRatio, velocity, duration),
                                     std::move(completion));
    transaction.run(changes);
}

void View::performWithoutAnimation(const Changes& changes) {
    AnimationTransaction::suspend(changes);
}

void View::addAnimation(std::shared_ptr<Animation> animation, const QString& key) {
    if (!animation) {
        return;
    }
    // Needs shared ownership of this view. A running animation is taken out of another view's list
    // without being detached. An empty key never replaces anything, so several unkeyed animations
    // can coexist.
    auto keep = shared_from_this();
    if (animation->isRunning()) {
        if (auto other = animation->view()) {
            auto& list = other->animations_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const auto& e) { return e.second == animation; }),
                       list.end());
        }
    }
    if (!key.isEmpty()) {
        removeAnimation(key);
    }
    animations_.emplace_back(key, animation);
    animation->attach(keep);
    setNeedsDisplay();
}

void View::removeAnimation(const QString& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const auto& e) { return e.first == key; });
    if (it == animations_.end()) {
        return;
    }
    auto animation = it->second;
    animations_.erase(it);
    animation->detach(false);
    setNeedsDisplay();
}

void View::removeAllAnimations() {
    // The list is emptied before any detach runs.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& entry : all) {
        entry.second->detach(false);
    }
    setNeedsDisplay();
}

std::shared_ptr<Animation> View::animationForKey(const QString& key) const {
    for (const auto& entry : animations_) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return nullptr;
}

std::vector<QString> View::animationKeys() const {
    std::vector<QString> keys;
    for (const auto& entry : animations_) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Detached with true, unlike removal, to mark that it ran to the end.
void View::animationDidFinish(const Animation* animation) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const auto& e) { return e.second.get() == animation; });
    if (it == animations_.end()) {
        return;
    }
    auto keep = it->second;
    animations_.erase(it);
    keep->detach(true);
    setNeedsDisplay();
}

LayerState View::presentation() const {
    if (animations_.empty()) {
        return model_;
    }
    // Each animation is applied in list order onto the copy, so a later animation of the same
    // property overrides an earlier one. The model is passed along as the base values.
    LayerState state = model_;
    for (const auto& entry : animations_) {
        entry.second->applyAt(entry.second->elapsed(), state, model_);
    }
    return state;
}

QRectF View::presentationFrame() const {
    return presentationTransformToSuperview().mapRect(presentation().bounds);
}

void View::awakeFromNibTree() {
    // Children awake before their parent.
    const auto children = subviews();  // a copy: awaking may change the tree
    for (const auto& child : children) {
        child->awakeFromNibTree();
    }
    awakeFromNib();
}

}  // namespace platform
