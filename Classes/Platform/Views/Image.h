#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include "Platform/Views/EdgeInsets.h"

class QColor;
class QPainter;

namespace platform {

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
    // Decodes PNG, JPEG or GIF bytes; a GIF with several frames is animated.
    static Image fromData(const QByteArray& data, double scale = 1.0);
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
