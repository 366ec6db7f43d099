/*
 * Text measuring and picture resizing helpers. sizeOfStr measures through TextBlock and forces
 * word wrap when the reported system version parses to 7 or more. changeSizeOfImgKeepScale works
 * out a size that fits the box and passes it to changeSizeOfImg, which repaints the bitmap into a
 * new premultiplied ARGB bitmap at scale 1.
 */
#include "UIExtensions/Tool.h"

#include <QPainter>

#include "Platform/Core/DeviceInfo.h"
#include "Core/Log.h"

using platform::Image;

QSizeF Tool::sizeOfStr(const QString& text, const platform::Font& font, const QSizeF& maxSize,
                       platform::LineBreakMode mode) {
    const double version = platform::DeviceInfo::systemVersion().toDouble();
    qCDebug(lcUi, "版本号:%f", version);
    if (version >= 7.0) {
        qCDebug(lcUi, "ios7以后版本");
        return platform::TextBlock::measure(text, font, maxSize, platform::LineBreakMode::WordWrap);
    }
    qCDebug(lcUi, "ios7之前版本");
    return platform::TextBlock::measure(text, font, maxSize, mode);
}

Image Tool::changeSizeOfImgKeepScale(const Image& image, int maxLength, int maxHeight) {
    const QSizeF points = image.size();
    const float w = static_cast<float>(points.width());
    const float h = static_cast<float>(points.height());
    if (w <= static_cast<float>(maxLength) && h <= static_cast<float>(maxHeight)) {
        return image;
    }
    // Both ratios are real numbers, so the result always fits the box.
    const float r = w / h;
    const float q = static_cast<float>(maxLength) / static_cast<float>(maxHeight);
    // Compares width-to-height ratios. For example, 100 x 400 into 100 x 100: r = 0.25 ≤ q = 1, so
    // the scale is 0.25 and the result is 25 x 100.
    if (r <= q) {
        const float scale = static_cast<float>(maxHeight) / h;
        return changeSizeOfImg(image, static_cast<int>(w * scale), maxHeight);
    }
    if (r > q) {
        // For example, 400 x 200 into 100 x 100: r = 2 > 1, so the scale is 0.25 and the result is
        // 100 x 50.
        const float scale = static_cast<float>(maxLength) / w;
        return changeSizeOfImg(image, maxLength, static_cast<int>(h * scale));
    }
    return {};
}

Image Tool::changeSizeOfImg(const Image& image, int width, int height) {
    const QImage& bitmap = image.bitmap();
    if (bitmap.isNull() || width <= 0 || height <= 0) {
        return {};
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts uninitialised, so it is cleared to transparent before the bitmap is
    // stretched over it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), bitmap, QRectF(bitmap.rect()));
    painter.end();
    return Image(std::move(out), 1.0);
}
