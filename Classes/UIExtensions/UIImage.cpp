/*
 * Picture helpers that return new images at a stated scale, or a null image when there is nothing
 * to show. They use QPainter to repaint and QImage::copy to cut.
 */
#include "UIExtensions/UIImage.h"

#include <QPainter>
#include <QtMath>

namespace UIImage {

using platform::Image;

Image scaleToSize(const Image& image, const QSizeF& size) {
    // Sizes are rounded to whole pixels. For example, 10.4 x 0.4 becomes 10 x 0, which is empty,
    // so the result is a null image.
    const QSize pixels(qRound(size.width()), qRound(size.height()));
    if (image.bitmap().isNull() || pixels.isEmpty()) {
        return {};
    }
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    image.draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return Image(std::move(out), 1.0);
}

Image crop(const Image& image, const QRectF& rect) {
    const QImage& bitmap = image.bitmap();
    if (bitmap.isNull()) {
        return {};
    }
    const double scale = image.scale();
    QRectF pixels = rect;
    // At scale 1 or below, the rectangle is taken as pixels unchanged.
    if (scale > 1.0) {
        pixels =
            QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
    }
    const int left = qFloor(pixels.left());
    const int top = qFloor(pixels.top());
    // Widens the rectangle outward to whole pixels. For example, x from 1.5 to 3.2 becomes left 1,
    // right 4, width 3.
    const QRect whole(left, top, qCeil(pixels.right()) - left, qCeil(pixels.bottom()) - top);
    // Cut to the bitmap; a rectangle lying wholly outside it leaves nothing and gives a null
    // image.
    const QRect cut = whole.intersected(bitmap.rect());
    if (cut.isEmpty()) {
        return {};
    }
    return Image(bitmap.copy(cut), scale);
}

Image imageWithColor(const QColor& color) {
    return Image::filled(color, QSizeF(1, 1), 1.0);
}

}  // namespace UIImage
