#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "Platform/Views/Font.h"

#include "UIExtensions/Tool.h"
#include "UIExtensions/UIImage.h"

namespace {

// A picture whose every pixel tells its own coordinates (red = x, green = y).
platform::Image coordinatePicture(int width, int height, double scale) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x, y, 0));
        }
    }
    return platform::Image(image, scale);
}

TEST(UIImageTest, CropMultipliesTheRectangleByTheScale) {
    const platform::Image picture = coordinatePicture(100, 100, 2.0);
    const platform::Image cut = UIImage::crop(picture, QRectF(10, 10, 20, 20));
    ASSERT_EQ(cut.bitmap().size(), QSize(40, 40));
    EXPECT_EQ(cut.scale(), 2.0);
    EXPECT_EQ(cut.size(), QSizeF(20, 20));
    EXPECT_EQ(cut.bitmap().pixel(0, 0), qRgb(20, 20, 0));
    EXPECT_EQ(cut.bitmap().pixel(39, 39), qRgb(59, 59, 0));

    // At scale 1 the rectangle is taken as it is; a rectangle past the edge
    // is cut to the picture; one wholly outside gives nothing.
    const platform::Image plain =
        UIImage::crop(coordinatePicture(50, 50, 1.0), QRectF(40, 5, 20, 10));
    ASSERT_EQ(plain.bitmap().size(), QSize(10, 10));
    EXPECT_EQ(plain.bitmap().pixel(0, 0), qRgb(40, 5, 0));
    EXPECT_TRUE(UIImage::crop(picture, QRectF(60, 60, 10, 10)).isNull());
}

TEST(UIImageTest, ScaleToSizeAndColourPicturesAreAtScaleOne) {
    const platform::Image scaled =
        UIImage::scaleToSize(coordinatePicture(40, 10, 2.0), QSizeF(30, 30));
    EXPECT_EQ(scaled.bitmap().size(), QSize(30, 30));  // aspect not kept
    EXPECT_EQ(scaled.scale(), 1.0);

    const platform::Image dot = UIImage::imageWithColor(QColor(223, 33, 79, 128));
    ASSERT_EQ(dot.bitmap().size(), QSize(1, 1));
    EXPECT_EQ(dot.scale(), 1.0);
    const QColor pixel = dot.bitmap().pixelColor(0, 0);
    EXPECT_EQ(pixel.alpha(), 128);
    EXPECT_NEAR(pixel.red(), 223, 1);
}

TEST(ToolTest, ChangeSizeOfImgKeepScaleFitsTheBox) {
    struct Case {
        QSize picture;  // points, at scale 1
        int maxLength, maxHeight;
        QSize expected;  // empty = the picture itself
    };
    const Case cases[] = {
        {{1000, 500}, 300, 200, {300, 150}},
        {{1000, 800}, 200, 300, {200, 160}},
        {{500, 1000}, 300, 200, {100, 200}},
        // Ratio 1.4 in a 1.5 box: height is the limit, the result stays inside.
        {{700, 500}, 300, 200, {280, 200}},
        {{100, 50}, 300, 200, {}},
        {{300, 200}, 300, 200, {}},
    };
    for (const auto& c : cases) {
        const platform::Image picture = platform::Image::filled(Qt::red, c.picture);
        const platform::Image result =
            Tool::changeSizeOfImgKeepScale(picture, c.maxLength, c.maxHeight);
        const QSize expected = c.expected.isEmpty() ? c.picture : c.expected;
        EXPECT_EQ(result.bitmap().size(), expected)
            << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(result.scale(), 1.0);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(result.bitmap().cacheKey(), picture.bitmap().cacheKey());  // itself
        }
    }
    // A picture of scale 2 is measured in points: 400 x 200 pixels is 200 x 100.
    const platform::Image retina = platform::Image::filled(Qt::blue, QSizeF(200, 100), 2.0);
    EXPECT_EQ(Tool::changeSizeOfImgKeepScale(retina, 100, 100).bitmap().size(), QSize(100, 50));
    // A box of no height gives nothing instead of dividing by zero.
    EXPECT_TRUE(Tool::changeSizeOfImgKeepScale(retina, 100, 0).isNull());
}

TEST(ToolTest, SizeOfStrWrapsToTheWidthAndStopsAtTheHeight) {
    const platform::Font font = platform::Font::systemFont(16);
    const double line = font.lineHeight();
    const QString word = QStringLiteral("消息发送失败");
    const QSizeF one =
        Tool::sizeOfStr(word, font, QSizeF(1000, 1000), platform::LineBreakMode::WordWrap);
    EXPECT_GT(one.width(), 16 * 5);
    EXPECT_LT(one.width(), 16 * 7);
    EXPECT_NEAR(one.height(), line, 1.0);

    const QString longText = word.repeated(10);
    const QSizeF wrapped =
        Tool::sizeOfStr(longText, font, QSizeF(100, 1000), platform::LineBreakMode::WordWrap);
    EXPECT_LE(wrapped.width(), 100.0);
    EXPECT_GT(wrapped.height(), 3 * line);

    const QSizeF cut =
        Tool::sizeOfStr(longText, font, QSizeF(100, 2.5 * line), platform::LineBreakMode::WordWrap);
    EXPECT_NEAR(cut.height(), 2 * line, 1.0);
}

}  // namespace
