#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/EdgeInsets.h"

class QColor;
class QPainter;

namespace platform {

class DispatchQueue;

// What decoding one picture may take. The bytes count the decoded bitmaps of
// every frame together, each at the size it really decodes to (read from
// the bytes before decoding, see ImageDecoding); a frame that would go past
// either limit is not decoded, and the picture keeps the frames before it
// (none at all when the first frame alone is too large: the picture is null
// and nothing was decoded).
struct DecodeBudget {
    static constexpr qint64 kDefaultMaxBytes = qint64(64) * 1024 * 1024;
    static constexpr int kDefaultMaxFrames = 300;

    qint64 maxBytes = kDefaultMaxBytes;
    int maxFrames = kDefaultMaxFrames;
    // Asked before each frame, on the decoding thread; false stops the
    // decoding with the frames read so far (a picture no one waits for).
    std::function<bool()> proceed;
};

// A picture: a bitmap with a scale (pixels per point), optional stretchable
// cap insets and, for animated pictures, a list of frames with a total
// duration. A cheap value (the bitmap is shared); a default Image is null.
class Image {
  public:
    Image() = default;
    explicit Image(QImage bitmap, double scale = 1.0);

    // Looks a picture up by name: the bundle's pictures first (Bundle), then
    // the folders added with addSearchFolder ("x@2x.png", "x.png", "x.jpg",
    // "x.gif"; an "@Nx" suffix sets the scale). Null when not found.
    static Image named(const QString& name);
    static void addSearchFolder(const QString& folder);
    static Image fromFile(const QString& path);
    // Decodes PNG, JPEG, GIF, ICO or BMP bytes within the budget (bytes of
    // any other format give a null picture); a GIF with several frames is
    // animated. Safe on any thread.
    static Image fromData(const QByteArray& data, double scale = 1.0,
                          const DecodeBudget& budget = DecodeBudget());
    // Decodes on `queue` (a thread of the pool unless told otherwise) and
    // hands the picture (null when the bytes are not one, or too large) to
    // `done` as a task of the main queue.
    using Decoded = std::function<void(Image image)>;
    static void decodeInBackground(QByteArray data, Decoded done,
                                   DecodeBudget budget = DecodeBudget(),
                                   std::shared_ptr<DispatchQueue> queue = nullptr);
    // Background decodings started whose hand-over has neither run on the
    // main queue nor been dropped with its tasks.
    static int decodesInFlight();
    // The bytes the bitmaps of the picture and its frames take.
    qint64 decodedBytes() const;
    static Image animated(const QList<Image>& frames, double duration);
    // A picture of `size` points filled with one colour.
    static Image filled(const QColor& color, const QSizeF& size = QSizeF(1, 1), double scale = 1);

    bool isNull() const { return bitmap_.isNull() && frames_.isEmpty(); }
    const QImage& bitmap() const { return bitmap_; }
    double scale() const { return scale_; }
    // In points.
    QSizeF size() const;

    // Caps that do not stretch when the picture is drawn larger.
    const EdgeInsets& capInsets() const { return caps_; }
    bool isStretchable() const { return stretchable_; }
    Image resizable(const EdgeInsets& caps) const;
    // The right and bottom caps are the remaining width/height minus one.
    Image stretchable(int leftCap, int topCap) const;

    const QList<Image>& frames() const { return frames_; }
    double animationDuration() const { return duration_; }

    // The picture blurred (a Gaussian-like blur of `radius` points) for
    // frosted backgrounds, with `tint` laid over it when valid (use a
    // translucent colour). Animated pictures blur their first frame.
    Image blurred(double radius, const QColor& tint = QColor()) const;

    // PNG bytes of the bitmap.
    QByteArray pngData() const;
    QByteArray jpegData(double quality) const;

    // Draws the picture into `target` (points), stretching the middle only
    // when it has caps.
    void draw(QPainter& painter, const QRectF& target) const;

  private:
    QImage bitmap_;
    double scale_ = 1.0;
    EdgeInsets caps_;
    bool stretchable_ = false;
    QList<Image> frames_;
    double duration_ = 0;
};

}  // namespace platform
