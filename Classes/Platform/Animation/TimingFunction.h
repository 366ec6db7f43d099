#pragma once

namespace platform {

// Maps the linear progress of an animation (0…1) to the progress of its
// value: a cubic Bézier from (0,0) to (1,1) with two control points, or a
// damped spring that settles at 1.
class TimingFunction {
  public:
    static TimingFunction linear();
    static TimingFunction easeIn();
    static TimingFunction easeOut();
    static TimingFunction easeInEaseOut();
    // What an animation uses when it names no timing.
    static TimingFunction standard();
    static TimingFunction bezier(double x1, double y1, double x2, double y2);
    // dampingRatio in (0, 1]; initialVelocity in whole changes per second;
    // duration in seconds (the spring is tuned to settle within it).
    static TimingFunction spring(double dampingRatio, double initialVelocity, double duration);

    TimingFunction() : TimingFunction(linear()) {}
    double valueAt(double progress) const;
    bool isLinear() const { return kind_ == Kind::Bezier && x1_ == y1_ && x2_ == y2_; }

  private:
    enum class Kind { Bezier, Spring };
    TimingFunction(Kind kind, double a, double b, double c, double d)
        : kind_(kind), x1_(a), y1_(b), x2_(c), y2_(d) {}
    double bezierValue(double x) const;
    double springValue(double t) const;

    Kind kind_;
    // Bézier: control points. Spring: damping ratio, velocity, duration.
    double x1_, y1_, x2_, y2_;
};

}  // namespace platform
