#pragma once

#include "Platform/Animation/Animation.h"

namespace platform {

// Moves one key path of the view from one value to another. Key paths:
// "position", "position.x", "position.y", "bounds", "bounds.size",
// "bounds.origin", "opacity", "backgroundColor", "transform",
// "transform.scale", "transform.scale.x", "transform.scale.y",
// "transform.rotation", "transform.rotation.z", "transform.translation",
// "transform.translation.x", "transform.translation.y". A missing from value
// starts at what is shown, a missing to value ends at the model value.
class BasicAnimation : public Animation {
  public:
    static std::shared_ptr<BasicAnimation> make(const QString& keyPath) {
        return std::shared_ptr<BasicAnimation>(new BasicAnimation(keyPath));
    }

    const QString& keyPath() const { return keyPath_; }
    const QVariant& fromValue() const { return from_; }
    void setFromValue(const QVariant& value) { from_ = value; }
    const QVariant& toValue() const { return to_; }
    void setToValue(const QVariant& value) { to_ = value; }

  protected:
    explicit BasicAnimation(const QString& keyPath) : keyPath_(keyPath) {}
    void applyProgress(double progress, double localTime, LayerState& state,
                       const LayerState& model) const override;

  private:
    QString keyPath_;
    QVariant from_;
    QVariant to_;
};

}  // namespace platform
