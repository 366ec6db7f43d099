#pragma once

#include <QList>
#include <QPainterPath>

#include <optional>

#include "Platform/Animation/Animation.h"

namespace platform {

// Moves one key path through a list of values, or a point key path
// ("position") along a path. With the linear mode every segment (between two
// values, or one line/curve element of the path) gets an equal share of the
// time unless keyTimes (0…1, one per value) say otherwise; with the paced
// mode the speed is constant along the whole path.
class KeyframeAnimation : public Animation {
  public:
    enum class CalculationMode { Linear, Discrete, Paced };

    static std::shared_ptr<KeyframeAnimation> make(const QString& keyPath) {
        return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(keyPath));
    }

    const QString& keyPath() const { return keyPath_; }
    const QList<QVariant>& values() const { return values_; }
    void setValues(const QList<QVariant>& values) { values_ = values; }
    const QList<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(const QList<double>& times) { keyTimes_ = times; }
    const std::optional<QPainterPath>& path() const { return path_; }
    void setPath(const QPainterPath& path) { path_ = path; }
    CalculationMode calculationMode() const { return mode_; }
    void setCalculationMode(CalculationMode mode) { mode_ = mode; }

    // The point on the path at progress 0…1 (the path's own segment timing).
    QPointF pointOnPath(double progress) const;

  protected:
    explicit KeyframeAnimation(const QString& keyPath) : keyPath_(keyPath) {}
    void applyProgress(double progress, double localTime, LayerState& state,
                       const LayerState& model) const override;

  private:
    QVariant valueAt(double progress) const;

    QString keyPath_;
    QList<QVariant> values_;
    QList<double> keyTimes_;
    std::optional<QPainterPath> path_;
    CalculationMode mode_ = CalculationMode::Linear;
};

}  // namespace platform
