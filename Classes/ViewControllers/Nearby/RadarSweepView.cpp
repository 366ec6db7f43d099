#include "ViewControllers/Nearby/RadarSweepView.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

#include "Platform/Animation/BasicAnimation.h"

RadarSweepView::RadarSweepView(const QRectF& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void RadarSweepView::draw(QPainter& painter, const QRectF& /*rect*/) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = bounds();
    const QPointF centre = box.center();
    const double radius = std::min(box.width(), box.height()) / 2;

    painter.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 4; ++ring) {
        QColor line(255, 255, 255, 70 - ring * 10);
        painter.setPen(QPen(line, 1));
        const double r = radius * ring / 4.0;
        painter.drawEllipse(centre, r, r);
    }
    // The wedge: bright at its leading edge (12 o'clock), fading over the
    // quarter behind it (counter-clockwise, as the view turns clockwise).
    QConicalGradient wedge(centre, 90);
    wedge.setColorAt(0, QColor(255, 255, 255, 150));
    wedge.setColorAt(0.25, QColor(255, 255, 255, 0));
    wedge.setColorAt(1, QColor(255, 255, 255, 0));
    QPainterPath slice;
    slice.moveTo(centre);
    slice.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90, 90);
    slice.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(wedge);
    painter.drawPath(slice);
    painter.restore();
}

void RadarSweepView::startTurning() {
    // A full turn in four quarter turns, repeated for good: the same motion
    // as a cumulative quarter turn.
    auto turn = platform::BasicAnimation::make(QStringLiteral("transform.rotation.z"));
    turn->setFromValue(0.0);
    turn->setToValue(2 * std::numbers::pi);
    turn->setDuration(4 * kQuarterTurnSeconds);
    turn->setRepeatCount(platform::Animation::kForever);
    addAnimation(turn, QStringLiteral("animation"));
}

bool RadarSweepView::isTurning() const {
    return animationForKey(QStringLiteral("animation")) != nullptr;
}
