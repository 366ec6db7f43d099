/*
 * Draws a path held by the view as an optional fill followed by an optional stroke. Every setter
 * stores its value and calls setNeedsDisplay. Only the stroke is trimmed to the fraction range;
 * trimmed rebuilds that part of the path as a polyline of sampled points.
 */
#include "Platform/Views/ShapeView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

ShapeView::ShapeView() {
    // Touches pass through a shape view to whatever is beneath it.
    setUserInteractionEnabled(false);
}

ShapeView::ShapeView(const QRectF& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void ShapeView::setPath(const QPainterPath& path) {
    path_ = path;
    setNeedsDisplay();
}
void ShapeView::setFillColor(const QColor& color) {
    fill_ = color;
    setNeedsDisplay();
}
void ShapeView::setStrokeColor(const QColor& color) {
    stroke_ = color;
    setNeedsDisplay();
}
void ShapeView::setLineWidth(double width) {
    // A negative width becomes 0, which turns the stroke off in draw.
    lineWidth_ = std::max(0.0, width);
    setNeedsDisplay();
}
void ShapeView::setLineCap(Qt::PenCapStyle cap) {
    cap_ = cap;
    setNeedsDisplay();
}
void ShapeView::setStrokeStart(double fraction) {
    strokeStart_ = std::clamp(fraction, 0.0, 1.0);
    setNeedsDisplay();
}
void ShapeView::setStrokeEnd(double fraction) {
    strokeEnd_ = std::clamp(fraction, 0.0, 1.0);
    setNeedsDisplay();
}

QPainterPath ShapeView::trimmed(const QPainterPath& path, double from, double to) {
    // The full range returns the path unchanged, curves and all.
    if (from <= 0 && to >= 1) {
        return path;
    }
    QPainterPath out;
    // An empty or reversed range yields an empty path.
    if (to <= from || path.isEmpty()) {
        return out;
    }
    // Sampled finely enough for rings and lines on a phone screen.
    const double length = path.length();
    // About one segment for every 2 units of trimmed length, with at least 2. A length of 100
    // trimmed from 0 to 0.5 gives 25 segments.
    const int steps = std::max(2, int(std::ceil(length * (to - from) / 2)));
    // percentAtLength converts lengths into pointAtPercent's parameter, which is not proportional
    // to length along curves.
    const double a = path.percentAtLength(length * from);
    const double b = path.percentAtLength(length * to);
    out.moveTo(path.pointAtPercent(a));
    for (int i = 1; i <= steps; ++i) {
        const double l = length * (from + (to - from) * i / steps);
        // The last point uses the exact end value b rather than a recomputed one.
        out.lineTo(path.pointAtPercent(i == steps ? b : path.percentAtLength(l)));
    }
    return out;
}

void ShapeView::draw(QPainter& painter, const QRectF&) {
    if (path_.isEmpty()) {
        return;
    }
    if (fill_.isValid() && fill_.alpha() > 0) {
        // The fill is drawn before the stroke, so the stroke lies on top of it.
        painter.fillPath(path_, fill_);
    }
    if (stroke_.isValid() && stroke_.alpha() > 0 && lineWidth_ > 0 && strokeEnd_ > strokeStart_) {
        QPen pen(stroke_, lineWidth_);
        pen.setCapStyle(cap_);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(trimmed(path_, strokeStart_, strokeEnd_));
    }
}

}  // namespace platform
