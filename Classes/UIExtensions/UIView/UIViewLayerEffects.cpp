/*
 * Thin wrappers that set a view's layer looks in one call each: the corner radius, the border
 * colour and width, and the four shadow properties.
 */
#include "UIExtensions/UIView/UIViewLayerEffects.h"

namespace UIView::LayerEffects {

void setCornerRadius(platform::View& view, double radius) {
    view.setCornerRadius(radius);
}

void setBorder(platform::View& view, const QColor& color, double width) {
    view.setBorderColor(color);
    view.setBorderWidth(width);
}

void setShadow(platform::View& view, const QColor& color, double opacity, const QSizeF& offset,
               double blurRadius) {
    view.setShadowColor(color);
    // Narrowed to float for the layer's shadow opacity.
    view.setShadowOpacity(static_cast<float>(opacity));
    view.setShadowOffset(offset);
    view.setShadowRadius(blurRadius);
}

}  // namespace UIView::LayerEffects
