#include "Platform/Animation/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace platform {

TimingFunction TimingFunction::linear() {
    return {Kind::Bezier, 0, 0, 1, 1};
}
TimingFunction TimingFunction::easeIn() {
    return {Kind::Bezier, 0.42, 0, 1, 1};
}
TimingFunction TimingFunction::easeOut() {
    return {Kind::Bezier, 0, 0, 0.58, 1};
}
TimingFunction TimingFunction::easeInEaseOut() {
    return {Kind::Bezier, 0.42, 0, 0.58, 1};
}
TimingFunction TimingFunction::standard() {
    return {Kind::Bezier, 0.25, 0.1, 0.25, 1};
}
TimingFunction TimingFunction::bezier(double x1, double y1, double x2, double y2) {
    return {Kind::Bezier, x1, y1, x2, y2};
}
TimingFunction TimingFunction::spring(double dampingRatio, double initialVelocity,
                                      double duration) {
    return {Kind::Spring, std::clamp(dampingRatio, 0.01, 1.0), initialVelocity,
            std::max(duration, 1e-6), 0};
}

double TimingFunction::valueAt(double progress) const {
    const double t = std::clamp(progress, 0.0, 1.0);
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return kind_ == Kind::Spring ? springValue(t) : bezierValue(t);
}

double TimingFunction::bezierValue(double x) const {
    if (isLinear()) {
        return x;
    }
    // B(s) = 3(1-s)^2 s P1 + 3(1-s) s^2 P2 + s^3, solved for s with Newton's
    // method, falling back to bisection.
    auto coord = [](double s, double p1, double p2) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    auto slope = [](double s, double p1, double p2) {
        const double u = 1 - s;
        return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
    };
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double err = coord(s, x1_, x2_) - x;
        if (std::abs(err) < 1e-7) {
            return coord(s, y1_, y2_);
        }
        const double d = slope(s, x1_, x2_);
        if (std::abs(d) < 1e-6) {
            break;
        }
        s -= err / d;
    }
    double lo = 0, hi = 1;
    s = x;
    for (int i = 0; i < 50; ++i) {
        const double v = coord(s, x1_, x2_);
        if (std::abs(v - x) < 1e-7) {
            break;
        }
        (v < x ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return coord(s, y1_, y2_);
}

double TimingFunction::springValue(double t) const {
    // A unit mass on a spring, displaced by 1 from its rest at 1, with the
    // stiffness chosen so that the envelope has decayed to 0.1% at the end.
    const double zeta = x1_;
    const double v0 = y1_ * x2_;  // velocity in units of the whole change per unit time
    const double omega = std::log(1000.0) / zeta;  // time measured in durations
    if (zeta >= 0.999) {
        const double x = (1 + (omega - v0) * t) * std::exp(-omega * t);
        return 1 - x;
    }
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    const double a = 1.0;
    const double b = (zeta * omega * a - v0) / wd;
    const double x = std::exp(-zeta * omega * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    return 1 - x;
}

}  // namespace platform
