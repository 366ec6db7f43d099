/*
 * Timing and lifecycle of a layer animation. attach posts a start task and, unless the animation
 * is endless, an end task on the main queue; each task holds only a weak reference, so the tasks
 * of a destroyed animation do nothing. Rendering calls applyAt, which turns local time into cycle
 * progress through progressAt (fill mode, repeat, autoreverse, timing curve) and hands it to the
 * subclass. At its end the animation either lets the view remove it or stays attached holding its
 * fill. detach cancels the tasks, repaints the view and reports the stop once.
 */
#include "Platform/Animation/Animation.h"

#include <cmath>

#include "Platform/Animation/AnimationDelegate.h"
#include "Platform/Animation/Interpolation.h"
#include "Platform/Views/View.h"

namespace platform {

namespace {

// Attached animations across all instances: raised when an unattached animation is attached,
// lowered by detach or by destroying one still attached.
int g_running = 0;

}  // namespace

Animation::~Animation() {
    if (attached_) {
        --g_running;
    }
    MainQueue::instance().cancel(startTask_);
    MainQueue::instance().cancel(endTask_);
}

int Animation::runningCount() {
    return g_running;
}

const std::any* Animation::value(const QString& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

double Animation::activeDuration() const {
    const double cycle = effectiveDuration() * (autoreverses_ ? 2 : 1);
    if (std::isinf(repeatCount_)) {
        return kForever;
    }
    // A repeatCount of zero or less means one cycle. Example: duration 0 (so 0.25 s), autoreverse,
    // repeat 2.5: 0.5 * 2.5 = 1.25 s.
    return cycle * (repeatCount_ > 0 ? repeatCount_ : 1);
}

std::optional<double> Animation::progressAt(double t) const {
    const double d = effectiveDuration();
    const double cycle = d * (autoreverses_ ? 2 : 1);
    const double total = activeDuration();
    double raw;
    if (t < 0) {
        // Before beginTime only a backwards fill shows anything, and it shows the start.
        if (fillMode_ != FillMode::Backwards && fillMode_ != FillMode::Both) {
            return std::nullopt;
        }
        raw = 0;
    } else if (t >= total) {
        if (fillMode_ != FillMode::Forwards && fillMode_ != FillMode::Both) {
            return std::nullopt;
        }
        // Past the end with a forwards fill. Example: duration 1, autoreverse, repeat 1.5: cycle
        // 2, last 0.5, tc 1, which is not past d, so raw is 1. A whole count holds the start when
        // autoreversing and the end otherwise.
        const double count = repeatCount_ > 0 ? repeatCount_ : 1;
        const double last = count - std::floor(count);  // a fractional last cycle
        if (last > 0) {
            const double tc = last * cycle;
            raw = autoreverses_ && tc > d ? 1 - (tc - d) / d : std::min(tc / d, 1.0);
        } else {
            raw = autoreverses_ ? 0 : 1;
        }
    } else {
        // Example: duration 1, autoreverse, t 1.5: tc 1.5 falls in the reverse half, so raw is 1 -
        // 0.5 = 0.5.
        const double tc = std::fmod(t, cycle);
        raw = autoreverses_ && tc >= d ? 1 - (tc - d) / d : tc / d;
    }
    return timing_.valueAt(raw);
}

void Animation::applyAt(double localTime, LayerState& state, const LayerState& model) const {
    const double t = localTime - beginTime_;
    if (auto p = progressAt(t)) {
        applyProgress(*p, t, state, model);
    }
}

double Animation::elapsed() const {
    return double(MainQueue::instance().nowMicros() - addedAtMicros_) / 1e6;
}

void Animation::attach(const std::shared_ptr<View>& view) {
    auto& queue = MainQueue::instance();
    // Tasks from an earlier run are cancelled so that adding the animation again restarts it
    // without the old start or end firing.
    queue.cancel(startTask_);
    queue.cancel(endTask_);
    if (!attached_) {
        ++g_running;
    }
    view_ = view;
    attached_ = true;
    started_ = false;
    stopped_ = false;
    addedAtMicros_ = queue.nowMicros();
    std::weak_ptr<Animation> weak = weak_from_this();
    // A negative beginTime starts at once, but the start is still posted and never runs inside
    // attach.
    startTask_ = queue.postAfter(std::max(0.0, beginTime_), [weak] {
        if (auto self = weak.lock()) {
            self->startTask_ = 0;
            self->didStart();
        }
    });
    const double total = activeDuration();
    // Endless animations get no end task; only detach stops them.
    if (!std::isinf(total)) {
        endTask_ = queue.postAfter(std::max(0.0, beginTime_) + total, [weak] {
            if (auto self = weak.lock()) {
                self->endTask_ = 0;
                self->didReachEnd();
            }
        });
    }
}

void Animation::didStart() {
    // Guarded because didReachEnd also calls it, so the delegate hears the start once and before
    // the stop, even when the end task runs first.
    if (started_ || !attached_) {
        return;
    }
    started_ = true;
    if (delegate_ != nullptr) {
        delegate_->animationDidStart(*this);
    }
}

void Animation::didReachEnd() {
    // Keeps the object alive while the view drops its reference.
    auto keep = shared_from_this();
    if (!attached_) {
        return;
    }
    didStart();
    if (removedOnCompletion_) {
        if (auto v = view_.lock()) {
            v->animationDidFinish(this);  // drops it and calls detach(true)
        }
        // The view may be gone or may not have detached it; detaching here makes sure it stops and
        // is counted down.
        if (attached_) {
            detach(true);
        }
        return;
    }
    // Kept on the view: it stays attached and holds its fill, and only the stop is reported now. A
    // later detach reports nothing more.
    if (!stopped_) {
        stopped_ = true;
        if (delegate_ != nullptr) {
            delegate_->animationDidStop(*this, true);
        }
        // Moved out so the handler runs at most once and releases what it captured.
        if (auto handler = std::move(stopHandler_)) {
            handler(true);
        }
    }
}

void Animation::detach(bool finished) {
    if (!attached_) {
        return;
    }
    // The delegate or handler may release the last reference; this keeps the object alive until
    // the method returns.
    auto keep = shared_from_this();
    auto& queue = MainQueue::instance();
    queue.cancel(startTask_);
    queue.cancel(endTask_);
    startTask_ = endTask_ = 0;
    attached_ = false;
    --g_running;
    auto v = view_.lock();
    view_.reset();
    if (v) {
        // Repaint so that the view shows its model values again.
        v->setNeedsDisplay();
    }
    if (!stopped_) {
        stopped_ = true;
        if (delegate_ != nullptr) {
            delegate_->animationDidStop(*this, finished);
        }
        if (auto handler = std::move(stopHandler_)) {
            handler(finished);
        }
    }
}

void Animation::applyKeyPath(const QString& keyPath, const QVariant& value, LayerState& s) {
    if (keyPath == QLatin1String("position")) {
        s.position = value.toPointF();
    } else if (keyPath == QLatin1String("position.x")) {
        s.position.setX(value.toDouble());
    } else if (keyPath == QLatin1String("position.y")) {
        s.position.setY(value.toDouble());
    } else if (keyPath == QLatin1String("bounds")) {
        s.bounds = value.toRectF();
    } else if (keyPath == QLatin1String("bounds.size")) {
        s.bounds.setSize(value.toSizeF());
    } else if (keyPath == QLatin1String("bounds.origin")) {
        s.bounds.moveTopLeft(value.toPointF());
    } else if (keyPath == QLatin1String("opacity")) {
        s.opacity = value.toDouble();
    } else if (keyPath == QLatin1String("backgroundColor")) {
        s.backgroundColor = value.value<QColor>();
    } else if (keyPath == QLatin1String("transform")) {
        s.transform = value.value<QTransform>();
    } else if (keyPath.startsWith(QLatin1String("transform."))) {
        // A transform sub-path decomposes the current transform, replaces one part and composes it
        // again; "scale" sets both axes.
        Interpolation::TransformParts p = Interpolation::decompose(s.transform);
        // 10 is the length of "transform.".
        const QString part = keyPath.mid(10);
        if (part == QLatin1String("scale")) {
            p.sx = p.sy = value.toDouble();
        } else if (part == QLatin1String("scale.x")) {
            p.sx = value.toDouble();
        } else if (part == QLatin1String("scale.y")) {
            p.sy = value.toDouble();
        } else if (part == QLatin1String("rotation") || part == QLatin1String("rotation.z")) {
            p.rotation = value.toDouble();
        } else if (part == QLatin1String("translation.x")) {
            p.tx = value.toDouble();
        } else if (part == QLatin1String("translation.y")) {
            p.ty = value.toDouble();
        } else if (part == QLatin1String("translation")) {
            const QPointF t = value.toPointF();
            p.tx = t.x();
            p.ty = t.y();
        } else {
            // For an unknown sub-path the transform stays untouched; an unknown key path matches
            // no branch and changes nothing.
            return;
        }
        s.transform = Interpolation::compose(p);
    }
}

QVariant Animation::readKeyPath(const QString& keyPath, const LayerState& s) {
    if (keyPath == QLatin1String("position")) {
        return s.position;
    }
    if (keyPath == QLatin1String("position.x")) {
        return s.position.x();
    }
    if (keyPath == QLatin1String("position.y")) {
        return s.position.y();
    }
    if (keyPath == QLatin1String("bounds")) {
        return s.bounds;
    }
    if (keyPath == QLatin1String("bounds.size")) {
        return s.bounds.size();
    }
    if (keyPath == QLatin1String("bounds.origin")) {
        return s.bounds.topLeft();
    }
    if (keyPath == QLatin1String("opacity")) {
        return s.opacity;
    }
    if (keyPath == QLatin1String("backgroundColor")) {
        return s.backgroundColor;
    }
    if (keyPath == QLatin1String("transform")) {
        return s.transform;
    }
    // "transform.scale" reads the x scale only; any unknown path ends as an invalid QVariant.
    const Interpolation::TransformParts p = Interpolation::decompose(s.transform);
    if (keyPath == QLatin1String("transform.scale") ||
        keyPath == QLatin1String("transform.scale.x")) {
        return p.sx;
    }
    if (keyPath == QLatin1String("transform.scale.y")) {
        return p.sy;
    }
    if (keyPath == QLatin1String("transform.rotation") ||
        keyPath == QLatin1String("transform.rotation.z")) {
        return p.rotation;
    }
    if (keyPath == QLatin1String("transform.translation.x")) {
        return p.tx;
    }
    if (keyPath == QLatin1String("transform.translation.y")) {
        return p.ty;
    }
    if (keyPath == QLatin1String("transform.translation")) {
        return QPointF(p.tx, p.ty);
    }
    return {};
}

}  // namespace platform
