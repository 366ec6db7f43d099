/*
 * Blurs an image's bitmap, or its first frame when it has no bitmap of its own, and can tint the
 * result. Image::blurred converts the source to premultiplied ARGB. It then runs three pairs of
 * horizontal and vertical passes of boxBlur, a running-sum blur that works in place, and paints
 * the tint only where the image has coverage. The result is wrapped with the source's scale, caps
 * and stretchability.
 */
#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Views/Image.h"

namespace platform {

namespace {

// One box blur of radius r along rows (or columns when `vertical`), edges
// clamped. Works on premultiplied ARGB, so colours do not bleed from
// transparent pixels.
void boxBlur(QImage& image, int r, bool vertical) {
    const int w = image.width();
    const int h = image.height();
    const int lines = vertical ? w : h;
    const int length = vertical ? h : w;
    // Each row or column is copied out first because the loop below writes results back into the
    // image while its window still needs the unblurred neighbours.
    std::vector<QRgb> line(static_cast<size_t>(length));
    auto at = [&](int lineIndex, int i) -> QRgb& {
        const int x = vertical ? lineIndex : i;
        const int y = vertical ? i : lineIndex;
        return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
    };
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            line[size_t(i)] = at(l, i);
        }
        auto pixel = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        // The window sum starts over -r..r with the edges clamped, so at i = 0 with r = 2 the
        // first pixel counts three times.
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb p = pixel(i);
            sa += qAlpha(p), sr += qRed(p), sg += qGreen(p), sb += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            at(l, i) = qRgba(sr / window, sg / window, sb / window, sa / window);
            // Slides the window by one: the pixel entering at i + r + 1 is added and the one
            // leaving at i - r is dropped, so the sum always covers 2r + 1 clamped pixels.
            const QRgb in = pixel(i + r + 1);
            const QRgb out = pixel(i - r);
            sa += qAlpha(in) - qAlpha(out);
            sr += qRed(in) - qRed(out);
            sg += qGreen(in) - qGreen(out);
            sb += qBlue(in) - qBlue(out);
        }
    }
}

}  // namespace

Image Image::blurred(double radius, const QColor& tint) const {
    const QImage& source =
        bitmap_.isNull() && !frames_.isEmpty() ? frames_.front().bitmap_ : bitmap_;
    if (source.isNull()) {
        return *this;
    }
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of a third of the radius come close to a Gaussian.
    const int r = std::max(0, int(std::lround(radius * scale_ / 3)));
    if (r > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(image, r, false);
            boxBlur(image, r, true);
        }
    }
    if (tint.isValid() && tint.alpha() > 0) {
        QPainter painter(&image);
        // SourceAtop keeps the blurred alpha, so the tint colours only where the image has
        // coverage.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(image.rect(), tint);
    }
    Image result(image, scale_);
    result.caps_ = caps_;
    result.stretchable_ = stretchable_;
    return result;
}

}  // namespace platform
