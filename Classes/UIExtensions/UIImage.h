#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include "Platform/Views/Image.h"

// Picture helpers: scaling, cutting and one-colour pictures.
namespace UIImage {

// The whole picture drawn into a new bitmap of `size` at scale 1; the aspect
// ratio is not kept.
platform::Image scaleToSize(const platform::Image& image, const QSizeF& size);

// The pixels under `rect` (in points; multiplied by the scale when the scale
// is above 1) as a new picture of the same scale. The rectangle is widened to
// whole pixels and cut to the picture; nothing left gives a null picture.
platform::Image crop(const platform::Image& image, const QRectF& rect);

// A 1 x 1 picture at scale 1 filled with the colour (backgrounds of bars and
// buttons).
platform::Image imageWithColor(const QColor& color);

}  // namespace UIImage
