#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include <optional>

class QPainter;

namespace platform {

class Image;

// A picture drawn at the size it covers on the device, kept once drawn again.
//
// Qt's raster engine draws a picture it has to scale (a 2x picture on a 1x
// window, a stretched bubble) through spans it hands to threads of the
// global pool, while the drawing thread waits for them: every frame then
// depends on how those threads are scheduled. A picture already at its
// device size is copied in one piece on the drawing thread. So a picture is
// scaled (smoothly; a stretchable one with its caps kept at their size)
// into a bitmap of the device pixels it covers, and that bitmap is copied.
//
// A bitmap is kept from its picture's second draw on, keyed by everything
// that changes its pixels: the bitmap and its contents (QImage::cacheKey),
// the device pixels it covers and where its pieces are cut. A picture drawn
// only once (one made anew for a frame) is scaled for that draw and leaves
// a key behind, not a bitmap, so it never pushes out one that is drawn
// again; the price is one scaling more for every picture that is.
//
// The bitmaps are kept per thread, least recently used first out, within
// kMaxBytes; one larger than kMaxPictureBytes is never made (the caller
// draws the picture as it is then). Any thread; nothing is shared between
// threads.
class DevicePicture {
  public:
    static constexpr qint64 kMaxBytes = qint64(24) * 1024 * 1024;
    static constexpr qint64 kMaxPictureBytes = qint64(4) * 1024 * 1024;

    // Draws `image` into `target` (points) on `painter` as a bitmap of the
    // device pixels it covers; false, having drawn nothing, when the
    // painter turns, mirrors or shears, or the bitmap would be too large.
    static bool draw(QPainter& painter, const Image& image, const QRectF& target);

    // The device pixels `target` covers under `painter`'s transform: whole
    // pixels, edges rounded; none when the transform is more than a scale
    // and a move.
    static std::optional<QRect> devicePixels(const QPainter& painter, const QRectF& target);

    // The picture as it shows at `size` device pixels, `scale` device
    // pixels a point (what draw copies): a stretchable picture keeps its
    // caps at their size in points.
    static QImage rendered(const Image& image, const QSize& size, double scaleX, double scaleY);

    // Bitmaps made on this thread so far, kept or not.
    static int madeCount();
    // Bitmaps kept on this thread, and their bytes.
    static int keptCount();
    static qint64 keptBytes();
    static void clear();
};

}  // namespace platform
