#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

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

// A picture is kept from its second draw at a size and copied after: drawn
// frame after frame it is made twice (drawn, then kept), another size or a
// changed bitmap is kept on its own, and what is kept stays within its
// bytes however many sizes a list draws.
TEST(DevicePictureTest, APictureDrawnAgainIsKeptAndCopiedWithinTheKeptBytes) {
    DevicePicture::clear();
    Image picture = bubble();
    QImage changedBitmap = picture.bitmap();
    changedBitmap.setPixel(10, 10, qRgb(1, 2, 3));
    const Image changed = Image(changedBitmap, 2).resizable(picture.capInsets());
    QImage device = canvas(QSize(400, 400));
    QPainter painter(&device);
    const auto drawAt = [&](const Image& image, QSizeF size, int frames) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(DevicePicture::draw(painter, image, QRectF(QPointF(1, 1), size)));
        }
    };
    const int made = DevicePicture::madeCount();
    drawAt(picture, QSizeF(60, 30), 10);
    EXPECT_EQ(DevicePicture::madeCount() - made, 2);
    EXPECT_EQ(DevicePicture::keptCount(), 1);
    drawAt(picture, QSizeF(60, 31), 10);
    EXPECT_EQ(DevicePicture::keptCount(), 2);
    drawAt(changed, QSizeF(60, 30), 10);
    EXPECT_EQ(DevicePicture::keptCount(), 3);
    EXPECT_EQ(DevicePicture::madeCount() - made, 6);
    // All three are copied from then on.
    drawAt(picture, QSizeF(60, 30), 10);
    drawAt(picture, QSizeF(60, 31), 10);
    drawAt(changed, QSizeF(60, 30), 10);
    EXPECT_EQ(DevicePicture::madeCount() - made, 6);

    for (int h = 100; h < 400; h += 2) {
        drawAt(picture, QSizeF(390, h), 2);
    }
    EXPECT_LE(DevicePicture::keptBytes(), DevicePicture::kMaxBytes);
    EXPECT_GT(DevicePicture::keptCount(), 1);
    painter.end();
    DevicePicture::clear();
    EXPECT_EQ(DevicePicture::keptCount(), 0);
}

// A picture drawn only once is not kept: pictures made anew for every frame
// (tinted or scaled again each time) never push out the bitmap of one drawn
// again, however many bytes they come to.
TEST(DevicePictureTest, PicturesDrawnOnceNeverPushOutOnesDrawnAgain) {
    DevicePicture::clear();
    QImage photoBitmap(300, 300, QImage::Format_ARGB32_Premultiplied);
    photoBitmap.fill(kMiddle);
    const Image photo(photoBitmap, 2);
    QImage device = canvas(QSize(400, 400));
    QPainter painter(&device);
    painter.scale(2, 2);
    photo.draw(painter, QRectF(0, 0, 150, 150));
    photo.draw(painter, QRectF(0, 0, 150, 150));
    ASSERT_EQ(DevicePicture::keptCount(), 1);

    // 500 frames of 160 kB each: more than three times what is kept.
    for (int frame = 0; frame < 500; ++frame) {
        QImage fresh(100, 100, QImage::Format_ARGB32_Premultiplied);
        fresh.fill(QColor::fromHsv(frame % 360, 200, 200));
        Image(fresh).draw(painter, QRectF(0, 0, 100, 100));
    }
    EXPECT_EQ(DevicePicture::keptCount(), 1);
    EXPECT_EQ(DevicePicture::keptBytes(), photoBitmap.sizeInBytes());
    const int made = DevicePicture::madeCount();
    photo.draw(painter, QRectF(0, 0, 150, 150));
    EXPECT_EQ(DevicePicture::madeCount(), made);
}

// A kept bitmap stands only for the pixels it was made from: a picture whose
// bitmap, scale, caps or device differ from one kept before at the same
// device size draws what it draws when nothing is kept.
TEST(DevicePictureTest, AKeptBitmapIsNeverDrawnForOtherPixels) {
    EdgeInsets narrowCaps;
    narrowCaps.left = narrowCaps.top = narrowCaps.right = narrowCaps.bottom = 1;
    QImage shared = bubble().bitmap();
    // One bitmap for every picture below: a kept bitmap of the first is
    // found by the same cacheKey.
    const QImage bitmap = bubble().bitmap();
    const EdgeInsets caps = bubble().capInsets();
    const auto kept = [&] { return Image(bitmap, 2).resizable(caps); };
    struct Case {
        const char* name;
        std::function<Image()> first;
        std::function<Image()> then;
        double firstScale = 2;  // device pixels a point
        double thenScale = 2;
    };
    const Case cases[] = {
        {"its pixels changed", [&] { return Image(shared, 2); },
         [&] {
             shared.fill(kEdge);
             return Image(shared, 2);
         }},
        {"the same bitmap at another scale", kept,
         [&] { return Image(bitmap, 1).resizable(caps); }},
        {"other caps", kept, [&] { return Image(bitmap, 2).resizable(narrowCaps); }},
        {"no longer stretchable", kept, [&] { return Image(bitmap, 2); }},
        {"another device scale", kept, kept, 2, 1},
    };
    // The same device pixels whatever the scale.
    const QRect pixels(20, 20, 120, 60);
    const auto drawn = [&](const Image& picture, double scale) {
        QImage device = canvas(QSize(200, 200));
        QPainter painter(&device);
        painter.scale(scale, scale);
        EXPECT_TRUE(DevicePicture::draw(
            painter, picture,
            QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale)));
        return device;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevicePicture::clear();
        QImage before;
        {
            const Image first = c.first();
            before = drawn(first, c.firstScale);
            drawn(first, c.firstScale);
        }
        ASSERT_EQ(DevicePicture::keptCount(), 1);
        const Image then = c.then();
        const QImage after = drawn(then, c.thenScale);
        DevicePicture::clear();
        const QImage fresh = drawn(then, c.thenScale);
        EXPECT_NE(fresh, before);
        EXPECT_EQ(after, fresh);
    }
}

// Image::draw goes through the device bitmap whenever the painter only
// scales and moves: frame after frame a plain or a stretchable picture is
// made twice (drawn, then kept) and copied after, and shows as the device
// bitmap does.
TEST(DevicePictureTest, ImageDrawCopiesTheKeptDeviceBitmap) {
    QImage plainBitmap(160, 160, QImage::Format_ARGB32_Premultiplied);
    plainBitmap.fill(kMiddle);
    struct Case {
        const char* name;
        Image picture;
    };
    const Case cases[] = {{"plain", Image(plainBitmap, 2)}, {"stretchable", bubble()}};
    const QRectF target(3.5, 4, 61, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevicePicture::clear();
        QImage device = canvas(QSize(200, 200), 2);
        const int made = DevicePicture::madeCount();
        for (int frame = 0; frame < 5; ++frame) {
            device = canvas(QSize(200, 200), 2);
            QPainter painter(&device);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            c.picture.draw(painter, target);
        }
        EXPECT_EQ(DevicePicture::madeCount() - made, 2);
        EXPECT_EQ(DevicePicture::keptCount(), 1);
        QImage expected = canvas(QSize(200, 200), 2);
        {
            QPainter painter(&expected);
            EXPECT_TRUE(DevicePicture::draw(painter, c.picture, target));
        }
        EXPECT_EQ(device, expected);
    }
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
