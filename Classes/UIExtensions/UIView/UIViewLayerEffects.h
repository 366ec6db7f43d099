#pragma once

#include <QColor>
#include <QSizeF>

#include "Platform/Views/View.h"

// Layer looks set in one call.
namespace UIView::LayerEffects {

void setCornerRadius(platform::View& view, double radius);
void setBorder(platform::View& view, const QColor& color, double width);
// The opacity is kept in single precision, as the layer stores it.
void setShadow(platform::View& view, const QColor& color, double opacity, const QSizeF& offset,
               double blurRadius);

}  // namespace UIView::LayerEffects
