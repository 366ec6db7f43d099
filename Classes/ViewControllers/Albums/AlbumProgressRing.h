#pragma once

#include <QRectF>

#include "Platform/Views/View.h"

// A thin circular progress ring (40 × 40 by default): a faint full circle
// with the loaded part drawn over it clockwise from twelve o'clock. Takes no
// touches. Main thread only.
class AlbumProgressRing : public platform::View {
  public:
    static constexpr double kSide = 40;
    static constexpr double kThicknessRatio = 0.1;

    AlbumProgressRing();

    double progress() const { return progress_; }
    // Clamped to [0, 1].
    void setProgress(double progress);

    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    double progress_ = 0;
};
