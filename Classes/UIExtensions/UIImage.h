#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

// Picture helpers (scaling, cutting, one-colour pictures). A picture's scale is its device pixel
// ratio: a picture of scale 2 has two pixels per point in each direction.
namespace UIImage {

// The whole picture drawn into a new bitmap of `size` at scale 1; the aspect
// ratio is not kept.
QImage scaleToSize(const QImage& image, const QSizeF& size);

// The pixels under `rect` (in points; multiplied by the scale when the scale
// is above 1) as a new picture of the same scale. The rectangle is widened to
// whole pixels and cut to the picture; nothing left gives a null picture.
QImage crop(const QImage& image, const QRectF& rect);

// A 1 x 1 picture at scale 1 filled with the colour.
QImage imageWithColor(const QColor& color);

}  // namespace UIImage
