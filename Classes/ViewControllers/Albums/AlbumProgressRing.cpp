/*
 * Draws a progress ring. The setter clamps its input to [0, 1] and asks for a redraw only when the
 * clamped value changes. draw strokes a faint full circle and then a white arc for the loaded
 * part, both sized to the shorter side of the bounds.
 */
#include "ViewControllers/Albums/AlbumProgressRing.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

AlbumProgressRing::AlbumProgressRing() : View(QRectF(0, 0, kSide, kSide)) {
    setUserInteractionEnabled(false);
    setBackgroundColor(Qt::transparent);
}

void AlbumProgressRing::setProgress(double progress) {
    const double clamped = std::clamp(progress, 0.0, 1.0);
    if (clamped != progress_) {
        progress_ = clamped;
        setNeedsDisplay();
    }
}

void AlbumProgressRing::draw(QPainter& painter, const QRectF& /*rect*/) {
    const double side = std::min(bounds().width(), bounds().height());
    // The ring is inset by half the stroke so the pen stays inside the square. At side 40 the
    // stroke is 4 and the circle's path spans 36.
    const double thickness = side * kThicknessRatio;
    const QRectF ring = QRectF(bounds().topLeft(), QSizeF(side, side))
                            .adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 60), thickness));
    painter.drawEllipse(ring);
    // A negative span runs clockwise from twelve o'clock; progress 0.25 gives -1440, a quarter
    // turn.
    if (progress_ > 0) {
        painter.setPen(QPen(Qt::white, thickness, Qt::SolidLine, Qt::FlatCap));
        // Qt's angles run counter-clockwise from three o'clock, in 1/16 degrees.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(progress_ * 360 * 16));
    }
}
