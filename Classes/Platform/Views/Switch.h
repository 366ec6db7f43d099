#pragma once

#include <QColor>

#include "Platform/Views/Control.h"

namespace platform {

// An on/off switch of 51 x 31 points. A tap flips it and sends ValueChanged;
// setOn does not send anything.
class Switch : public Control {
  public:
    Switch();
    explicit Switch(const QRectF& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    QColor onTintColor() const { return onTint_; }
    void setOnTintColor(const QColor& color);
    QColor thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const QColor& color);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

  protected:
    void endTracking(const Touch* touch) override;

  private:
    bool on_ = false;
    QColor onTint_{0x4C, 0xD9, 0x64};
    QColor thumbTint_{Qt::white};
};

}  // namespace platform
