#include "UIExtensions/Tool.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSysInfo>
#include <QTextLayout>

#include <algorithm>

#include "Util/Log.h"

namespace {

// The platform's version as a number; a version text that is not a number is
// taken as a current platform.
double systemVersion() {
    bool ok = false;
    const double version = QSysInfo::productVersion().toDouble(&ok);
    return ok ? version : 99.0;
}

// Lays the text out in lines of at most maxSize.width(); keeps the lines that
// fit maxSize.height() (always the first), each with its font leading.
QSizeF measureWrapped(const QString& text, const QFont& font, const QSizeF& maxSize) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal width = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(maxSize.width());
        if (height > 0 && height + line.height() > maxSize.height()) {
            break;
        }
        height += line.height();
        width = std::max(width, std::min(line.naturalTextWidth(), maxSize.width()));
    }
    layout.endLayout();
    return {width, height};
}

int textFlags(Tool::LineBreakMode mode) {
    switch (mode) {
        case Tool::LineBreakMode::WordWrap:
            return Qt::TextWordWrap;
        case Tool::LineBreakMode::CharWrap:
            return Qt::TextWrapAnywhere;
        default:
            return Qt::TextSingleLine;
    }
}

}  // namespace

QSizeF Tool::sizeOfStr(const QString& text, const QFont& font, const QSizeF& maxSize,
                       LineBreakMode mode) {
    const double version = systemVersion();
    qCDebug(lcUi, "版本号:%f", version);
    if (version >= 7.0) {
        qCDebug(lcUi, "ios7以后版本");
        return measureWrapped(text, font, maxSize);
    }
    qCDebug(lcUi, "ios7之前版本");
    const QRectF box(QPointF(0, 0), maxSize);
    const QSizeF needed = QFontMetricsF(font).boundingRect(box, textFlags(mode), text).size();
    return needed.boundedTo(maxSize);
}

QImage Tool::changeSizeOfImgKeepScale(const QImage& image, int maxLength, int maxHeight) {
    const QSizeF points = image.deviceIndependentSize();
    const float w = static_cast<float>(points.width());
    const float h = static_cast<float>(points.height());
    if (w <= static_cast<float>(maxLength) && h <= static_cast<float>(maxHeight)) {
        return image;
    }
    // Both ratios are real numbers, so the result always fits the box.
    const float r = w / h;
    const float q = static_cast<float>(maxLength) / static_cast<float>(maxHeight);
    if (r <= q) {
        const float scale = static_cast<float>(maxHeight) / h;
        return changeSizeOfImg(image, static_cast<int>(w * scale), maxHeight);
    }
    if (r > q) {
        const float scale = static_cast<float>(maxLength) / w;
        return changeSizeOfImg(image, maxLength, static_cast<int>(h * scale));
    }
    return {};
}

QImage Tool::changeSizeOfImg(const QImage& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0) {
        return {};
    }
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
    painter.end();
    return out;
}
