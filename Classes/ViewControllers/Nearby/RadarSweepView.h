#pragma once

#include <QColor>

#include "Platform/Views/View.h"

// The radar's sweep: rings around the centre and a bright wedge that fades
// behind its leading edge. Drawn in code; the screen turns the whole view.
// Takes no touches.
class RadarSweepView : public platform::View {
  public:
    // 90° every 2 s, for good.
    static constexpr double kQuarterTurnSeconds = 2;

    explicit RadarSweepView(const QRectF& frame);

    void draw(QPainter& painter, const QRectF& rect) override;
    // Starts the endless turn (under the key "animation").
    void startTurning();
    bool isTurning() const;
};
