#pragma once

#include <QColor>
#include <QPainterPath>

#include "Platform/Views/View.h"

namespace platform {

// Draws a path (in its bounds' coordinates): filled, then stroked from
// strokeStart to strokeEnd (fractions of the path's length), e.g. a progress
// ring. Does not take touches by default.
class ShapeView : public View {
  public:
    ShapeView();
    explicit ShapeView(const QRectF& frame);

    const QPainterPath& path() const { return path_; }
    void setPath(const QPainterPath& path);
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color);  // invalid: no fill
    QColor strokeColor() const { return stroke_; }
    void setStrokeColor(const QColor& color);  // invalid: no stroke
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    Qt::PenCapStyle lineCap() const { return cap_; }
    void setLineCap(Qt::PenCapStyle cap);
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double fraction);
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double fraction);

    // The part of the path between two fractions of its length.
    static QPainterPath trimmed(const QPainterPath& path, double from, double to);

    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    QPainterPath path_;
    QColor fill_;
    QColor stroke_;
    double lineWidth_ = 1;
    Qt::PenCapStyle cap_ = Qt::FlatCap;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

}  // namespace platform
