#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/Views/DevicePicture.h"
#include "Platform/Views/Image.h"

using namespace platform;

namespace {

const QRgb kCorner = qRgb(255, 0, 0);
const QRgb kEdge = qRgb(0, 160, 0);
const QRgb kMiddle = qRgb(0, 0, 255);
const QRgb kCanvas = qRgb(255, 255, 255);

// A 2x bubble of 20 × 20 pixels: corners of 4 × 4 pixels (caps of 2 points)
// in red, edges green, the middle blue.
Image bubble() {
    QImage bitmap(20, 20, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(kMiddle);
    QPainter p(&bitmap);
    p.fillRect(QRect(4, 0, 12, 20), kEdge);
    p.fillRect(QRect(0, 4, 20, 12), kEdge);
    p.fillRect(QRect(4, 4, 12, 12), kMiddle);
    for (const QPoint corner : {QPoint(0, 0), QPoint(16, 0), QPoint(0, 16), QPoint(16, 16)}) {
        p.fillRect(QRect(corner, QSize(4, 4)), kCorner);
    }
    p.end();
    EdgeInsets caps;
    caps.left = caps.top = caps.right = caps.bottom = 2;
    return Image(bitmap, 2).resizable(caps);
}

QImage canvas(QSize size, double ratio = 1) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kCanvas);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

// A stretchable picture drawn through its device bitmap covers the device
// pixels of its target (edges rounded), its corners at their size in
// device pixels whatever the stretch, at every scale the painter or the
// device gives.
TEST(DevicePictureTest, AStretchedPictureCoversItsPixelsWithCornersAtTheirSize) {
    struct Case {
        const char* name;
        double worldScale;
        double deviceRatio;
        QRectF target;  // points
        QRect pixels;   // what it covers on the device
    };
    const Case cases[] = {
        {"1x window", 1, 1, QRectF(10, 10, 60, 30), QRect(10, 10, 60, 30)},
        {"2x grab", 2, 1, QRectF(10, 10, 60, 30), QRect(20, 20, 120, 60)},
        {"2x device", 1, 2, QRectF(10, 10, 60, 30), QRect(20, 20, 120, 60)},
        {"fractional place", 1, 1, QRectF(10.4, 9.6, 50.2, 20.3), QRect(10, 10, 51, 20)},
        {"narrower than its caps", 2, 1, QRectF(5, 5, 3, 40), QRect(10, 10, 6, 80)},
    };
    DevicePicture::clear();
    // A bitmap may come with a ratio of its own (a 2x file read by Qt); the
    // picture's scale alone says how large it is.
    QImage withRatio = bubble().bitmap();
    withRatio.setDevicePixelRatio(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image picture = Image(withRatio, 2).resizable(bubble().capInsets());
        QImage device = canvas(QSize(200, 200), c.deviceRatio);
        {
            QPainter painter(&device);
            painter.scale(c.worldScale, c.worldScale);
            EXPECT_EQ(DevicePicture::devicePixels(painter, c.target), c.pixels);
            EXPECT_TRUE(DevicePicture::draw(painter, picture, c.target));
        }
        const QRect& r = c.pixels;
        const int cap = int(2 * c.worldScale * c.deviceRatio);  // a corner, in device pixels
        EXPECT_EQ(device.pixel(r.topLeft()), kCorner);
        EXPECT_EQ(device.pixel(r.bottomRight()), kCorner);
        EXPECT_EQ(device.pixel(r.left() - 1, r.top()), kCanvas);
        EXPECT_EQ(device.pixel(r.right() + 1, r.bottom()), kCanvas);
        EXPECT_EQ(device.pixel(r.left(), r.bottom() + 1), kCanvas);
        if (r.width() > 2 * cap + 2) {
            EXPECT_EQ(device.pixel(r.left() + cap - 1, r.top()), kCorner);
            EXPECT_EQ(device.pixel(r.left() + cap + 1, r.top()), kEdge);
            EXPECT_EQ(device.pixel(r.center()), kMiddle);
        }
    }
}

// A picture that does not stretch is scaled whole to the pixels it covers,
// whatever ratio its bitmap came with.
TEST(DevicePictureTest, APlainPictureFillsThePixelsItCovers) {
    DevicePicture::clear();
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage bitmap(160, 160, QImage::Format_ARGB32);
        bitmap.fill(kMiddle);
        bitmap.setDevicePixelRatio(ratio);
        QImage device = canvas(QSize(200, 200));
        {
            QPainter painter(&device);
            painter.scale(2, 2);
            EXPECT_TRUE(DevicePicture::draw(painter, Image(bitmap), QRectF(8, 30, 40, 40)));
        }
        EXPECT_EQ(device.pixel(16, 60), kMiddle);
        EXPECT_EQ(device.pixel(95, 139), kMiddle);
        EXPECT_EQ(device.pixel(96, 139), kCanvas);
        EXPECT_EQ(device.pixel(95, 140), kCanvas);
    }
}

// One bitmap per picture, size and caps, made once: the same picture drawn
// again at its size is copied, another size or a changed bitmap makes
// another, and what is kept stays within its bytes however many sizes a
// list draws.
TEST(DevicePictureTest, EachPictureIsMadeOnceForItsSizeAndTheKeptStayWithinTheirBytes) {
    DevicePicture::clear();
    Image picture = bubble();
    QImage device = canvas(QSize(400, 400));
    QPainter painter(&device);
    const auto drawAt = [&](const Image& image, QSizeF size) {
        EXPECT_TRUE(DevicePicture::draw(painter, image, QRectF(QPointF(1, 1), size)));
    };
    drawAt(picture, QSizeF(60, 30));
    drawAt(picture, QSizeF(60, 30));
    EXPECT_EQ(DevicePicture::keptCount(), 1);
    drawAt(picture, QSizeF(60, 31));
    EXPECT_EQ(DevicePicture::keptCount(), 2);
    QImage changed = picture.bitmap();
    changed.setPixel(10, 10, qRgb(1, 2, 3));
    drawAt(Image(changed, 2).resizable(picture.capInsets()), QSizeF(60, 30));
    EXPECT_EQ(DevicePicture::keptCount(), 3);

    for (int h = 100; h < 400; ++h) {
        drawAt(picture, QSizeF(390, h));
    }
    EXPECT_LE(DevicePicture::keptBytes(), DevicePicture::kMaxBytes);
    EXPECT_GT(DevicePicture::keptCount(), 1);
    painter.end();
    DevicePicture::clear();
    EXPECT_EQ(DevicePicture::keptCount(), 0);
}

// What the device bitmap cannot stand for is drawn as before: a turned or
// mirrored painter, or a picture too large to keep. Image::draw still
// draws it.
TEST(DevicePictureTest, ATurnedPainterOrAHugePictureIsDrawnAsItIs) {
    struct Case {
        const char* name;
        QTransform transform;
        QRectF target;
    };
    const Case cases[] = {
        {"turned", QTransform().translate(100, 0).rotate(30), QRectF(0, 0, 60, 30)},
        {"mirrored", QTransform::fromScale(-1, 1).translate(-150, 0), QRectF(10, 10, 60, 30)},
        {"huge", QTransform::fromScale(40, 40), QRectF(0, 0, 60, 30)},
    };
    DevicePicture::clear();
    const Image picture = bubble();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage device = canvas(QSize(200, 200));
        QPainter painter(&device);
        painter.setTransform(c.transform);
        EXPECT_FALSE(DevicePicture::draw(painter, picture, c.target));
        EXPECT_EQ(device, canvas(QSize(200, 200)));
        picture.draw(painter, c.target);
        painter.end();
        EXPECT_NE(device, canvas(QSize(200, 200)));
        EXPECT_EQ(DevicePicture::keptCount(), 0);
    }
}
