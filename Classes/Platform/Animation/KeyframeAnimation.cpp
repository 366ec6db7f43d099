/*
 * Computes each frame of a KeyframeAnimation. When a path is set, the point on it is written to
 * the key path; otherwise the value list is blended. For a path, segmentsOf flattens the
 * QPainterPath elements into line and cubic segments, which the linear and discrete modes step
 * through. The paced mode uses the path's own arc length instead. Key times are used only when
 * their count matches one per vertex or one per value.
 */
#include "Platform/Animation/KeyframeAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Animation/Interpolation.h"

namespace platform {

namespace {

QPointF cubicPoint(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                   double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// One drawable piece of a path: a line (c1 = c2 = unused) or a cubic curve.
struct Segment {
    QPointF from, c1, c2, to;
    bool curve = false;
    QPointF at(double t) const {
        return curve ? cubicPoint(from, c1, c2, to, t) : from + (to - from) * t;
    }
};

std::vector<Segment> segmentsOf(const QPainterPath& path) {
    std::vector<Segment> out;
    QPointF current, subpathStart;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move starts a subpath without adding a segment, so gaps between subpaths are jumped.
        if (e.isMoveTo()) {
            current = subpathStart = e;
        } else if (e.isLineTo()) {
            out.push_back({current, {}, {}, e, false});
            current = e;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            out.push_back({current, e, c2, end, true});
            current = end;
            i += 2;
        }
    }
    return out;
}

}  // namespace

QPointF KeyframeAnimation::pointOnPath(double progress) const {
    if (!path_ || path_->isEmpty()) {
        return {};
    }
    const double p = std::clamp(progress, 0.0, 1.0);
    if (mode_ == CalculationMode::Paced) {
        // Paced: the fraction of the total length becomes the path percent at that length, which
        // gives a constant speed.
        return path_->pointAtPercent(path_->percentAtLength(path_->length() * p));
    }
    const std::vector<Segment> segments = segmentsOf(*path_);
    if (segments.empty()) {
        return path_->elementAt(0);
    }
    const int n = int(segments.size());
    if (mode_ == CalculationMode::Discrete) {
        // n segments have n + 1 vertices, and each vertex is held for an equal step. With n = 3
        // and p = 0.5, index 2 picks the end of the second segment; p = 1 is capped at the last
        // vertex.
        const int index = std::min(n, int(std::floor(p * (n + 1))));
        return index == 0 ? segments.front().from : segments[size_t(index - 1)].to;
    }
    // Key times (one per vertex) when given, else equal shares.
    if (keyTimes_.size() == n + 1) {
        for (int i = 0; i < n; ++i) {
            const double a = keyTimes_[i], b = keyTimes_[i + 1];
            // The last segment also takes any progress past the final key time. Equal neighbouring
            // times make f equal to 1.
            if (p <= b || i == n - 1) {
                const double f = b > a ? std::clamp((p - a) / (b - a), 0.0, 1.0) : 1.0;
                return segments[size_t(i)].at(f);
            }
        }
    }
    // Equal shares: with 4 segments and p = 0.6, scaled is 2.4, so segment 2 is used at 0.4. At p
    // = 1, the last segment is used at 1.
    const double scaled = p * n;
    const int index = std::min(n - 1, int(std::floor(scaled)));
    return segments[size_t(index)].at(scaled - index);
}

QVariant KeyframeAnimation::valueAt(double p) const {
    const int n = int(values_.size());
    if (n == 0) {
        return {};
    }
    if (n == 1) {
        return values_.front();
    }
    if (mode_ == CalculationMode::Discrete) {
        return values_[std::min(n - 1, int(std::floor(p * n)))];
    }
    QList<double> times = keyTimes_;
    // Without one key time per value, the times are spread evenly: three values get 0, 0.5 and 1.
    if (times.size() != n) {
        times.clear();
        for (int i = 0; i < n; ++i) {
            times.append(double(i) / (n - 1));
        }
    }
    for (int i = 0; i < n - 1; ++i) {
        // With times 0, 0.5, 1 and p = 0.75, the loop stops at i = 1 and blends values 1 and 2
        // halfway.
        if (p <= times[i + 1] || i == n - 2) {
            const double a = times[i], b = times[i + 1];
            const double f = b > a ? std::clamp((p - a) / (b - a), 0.0, 1.0) : 1.0;
            return Interpolation::blend(values_[i], values_[i + 1], f);
        }
    }
    return values_.back();
}

void KeyframeAnimation::applyProgress(double progress, double, LayerState& state,
                                      const LayerState&) const {
    if (path_) {
        applyKeyPath(keyPath_, pointOnPath(progress), state);
    } else if (!values_.isEmpty()) {
        applyKeyPath(keyPath_, valueAt(progress), state);
    }
}

}  // namespace platform
