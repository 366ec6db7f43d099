#pragma once

#include <QPointF>
#include <QSizeF>

#include "Platform/Views/View.h"

// Frame-field accessors for laying views out by code. Each setter reads the
// view's frame (or centre), replaces one part and writes it back; all values
// are points in the superview's coordinates.
namespace UIView::Extension {

double x(const platform::View& view);
void setX(platform::View& view, double x);
double y(const platform::View& view);
void setY(platform::View& view, double y);
double width(const platform::View& view);
void setWidth(platform::View& view, double width);  // origin kept
double height(const platform::View& view);
void setHeight(platform::View& view, double height);  // origin kept
QSizeF size(const platform::View& view);
void setSize(platform::View& view, const QSizeF& size);  // origin kept
QPointF origin(const platform::View& view);
void setOrigin(platform::View& view, const QPointF& origin);  // size kept
double centerX(const platform::View& view);
void setCenterX(platform::View& view, double centerX);  // centre's y kept
double centerY(const platform::View& view);
void setCenterY(platform::View& view, double centerY);  // centre's x kept

}  // namespace UIView::Extension
