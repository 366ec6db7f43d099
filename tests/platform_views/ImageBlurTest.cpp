#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "Platform/Views/Image.h"

using namespace platform;

TEST(ImageBlurTest, BlurSoftensAnEdgeWithoutDarkeningOrLosingOpacity) {
    // Left half black, right half white, at scale 2 (radius in points).
    QImage bitmap(100, 40, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::white);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            bitmap.setPixelColor(x, y, Qt::black);
        }
    }
    const Image blurred = Image(bitmap, 2).blurred(6);
    ASSERT_EQ(blurred.bitmap().size(), bitmap.size());
    EXPECT_EQ(blurred.scale(), 2);
    const QImage& out = blurred.bitmap();
    // Far from the edge the colours stay; across it they ramp evenly.
    EXPECT_EQ(qGray(out.pixel(2, 20)), 0);
    EXPECT_EQ(qGray(out.pixel(97, 20)), 255);
    EXPECT_NEAR(qGray(out.pixel(50, 20)), 128, 20);
    int previous = -1;
    for (int x = 40; x < 60; ++x) {
        const int gray = qGray(out.pixel(x, 20));
        EXPECT_GE(gray, previous);
        previous = gray;
    }
    // Corners stay opaque (edges are clamped, not faded to transparent).
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(out.pixel(99, 39)), 255);
}

TEST(ImageBlurTest, TintIsLaidOverTheBlurredPicture) {
    const Image white = Image::filled(Qt::white, QSizeF(10, 10));
    const QColor c = white.blurred(2, QColor(0, 0, 0, 128)).bitmap().pixelColor(5, 5);
    EXPECT_NEAR(c.red(), 127, 2);
    EXPECT_EQ(c.alpha(), 255);
}
