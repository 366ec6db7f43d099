#include "UIExtensions/UIImage.h"

#include <QPainter>
#include <QtMath>

namespace UIImage {

QImage scaleToSize(const QImage& image, const QSizeF& size) {
    const QSize pixels(qRound(size.width()), qRound(size.height()));
    if (image.isNull() || pixels.isEmpty()) {
        return {};
    }
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), image, QRectF(image.rect()));
    painter.end();
    return out;
}

QImage crop(const QImage& image, const QRectF& rect) {
    if (image.isNull()) {
        return {};
    }
    const qreal scale = image.devicePixelRatio();
    QRectF pixels = rect;
    if (scale > 1.0) {
        pixels =
            QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
    }
    const int left = qFloor(pixels.left());
    const int top = qFloor(pixels.top());
    const QRect whole(left, top, qCeil(pixels.right()) - left, qCeil(pixels.bottom()) - top);
    const QRect cut = whole.intersected(image.rect());
    if (cut.isEmpty()) {
        return {};
    }
    QImage out = image.copy(cut);
    out.setDevicePixelRatio(scale);
    return out;
}

QImage imageWithColor(const QColor& color) {
    QImage out(1, 1, QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    return out;
}

}  // namespace UIImage
