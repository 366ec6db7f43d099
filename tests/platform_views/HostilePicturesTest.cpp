/*
 * Checks the picture decoding path against pictures built to cost far more than they announce.
 * PictureHeader::read is checked first for the format, the size each frame really decodes to and
 * the JPEG scan count; Image::fromData and ImageDecoding::measure are then required to refuse
 * hostile pictures and formats the header check does not read. ImageDecoding::pixelsDecoded is
 * sampled before and after each call, so a refusal must come with zero decoded pixels, and the
 * thread's processor time bounds how long it may take. Pictures of the same kinds within the
 * budget, and the five read formats, must still decode.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include "HostilePictures.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/PictureHeader.h"
#include "Platform/Views/Image.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Encodes the image with Qt's writer for the named format into an in-memory array, so each case
// starts from a real file of that format.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// The sizes a decoder really works with, read before decoding, whatever
// the picture announces.
TEST(PictureHeaderTest, ReadsTheSizeEveryFrameDecodesTo) {
    QImage plain(300, 200, QImage::Format_RGB32);
    plain.fill(Qt::red);
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureHeader::Format format;
        QSize frame;
        // Scans are counted for JPEG only: a baseline JPEG has one, the other formats report zero.
        int scans;
    } cases[] = {
        {"PNG", encoded(plain, "PNG"), PictureHeader::Format::Png, {300, 200}, 0},
        {"JPEG", encoded(plain, "JPEG"), PictureHeader::Format::Jpeg, {300, 200}, 1},
        {"BMP", encoded(plain, "BMP"), PictureHeader::Format::Bmp, {300, 200}, 0},
        {"GIF screen of 5000 x 5000 announcing 1 x 1",
         hostile_pictures::gifScreenBomb(5000, 5000),
         PictureHeader::Format::Gif,
         {5000, 5000},
         0},
        {"ICO of 256 x 256 holding 5600 x 5600",
         hostile_pictures::lyingIco(5600),
         PictureHeader::Format::Ico,
         {5600, 5600},
         0},
        {"progressive JPEG of 400 scans",
         hostile_pictures::manyScanJpeg(64, 400),
         PictureHeader::Format::Jpeg,
         {64, 64},
         400},
        {"not a picture", QByteArray("<html>"), PictureHeader::Format::Unknown, {}, 0},
        {"a truncated PNG", encoded(plain, "PNG").left(12), PictureHeader::Format::Png, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A PNG cut to 12 bytes keeps its 8-byte signature, so the format is known, but ends
        // before the header chunk that carries the size, so the frame size is empty.
        const PictureHeader header = PictureHeader::read(c.bytes);
        EXPECT_EQ(header.format(), c.format);
        // The frame size is what decoding would work with, not what the file announces: the GIF's
        // 5000 × 5000 screen, not its 1 × 1 picture.
        EXPECT_EQ(header.frameSize(), c.frame);
        EXPECT_EQ(header.scanCount(), c.scans);
    }
}

// Each hostile picture is refused before a single pixel of it is decoded,
// within a few milliseconds of this thread's processor time.
TEST(HostilePicturesTest, AreRefusedBeforeDecoding) {
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"GIF screen of 5000 x 5000 announcing 1 x 1", hostile_pictures::gifScreenBomb(5000, 5000)},
        {"ICO of 256 x 256 holding 5600 x 5600", hostile_pictures::lyingIco(5600)},
        {"progressive JPEG of 600 scans", hostile_pictures::manyScanJpeg(256, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The decode counter is sampled per case, so the difference must be zero for that case's
        // calls alone.
        const qint64 pixels = ImageDecoding::pixelsDecoded();
        const qint64 startMs = testing_support::threadCpuMs();
        EXPECT_TRUE(Image::fromData(c.bytes).isNull());
        EXPECT_TRUE(ImageDecoding::measure(c.bytes).isEmpty());
        EXPECT_EQ(ImageDecoding::pixelsDecoded() - pixels, 0);
        // A second of processor time is the bound, measured on this thread so other work does not
        // count.
        EXPECT_LT(testing_support::threadCpuMs() - startMs, 1000);
    }
    // The same kinds of pictures within the budget still decode.
    EXPECT_EQ(Image::fromData(hostile_pictures::gifScreenBomb(300, 200)).bitmap().size(),
              QSize(300, 200));
    // A 300 × 200 GIF is within the budget, so measure gives its size rather than an empty one,
    // and a 64-pixel JPEG of 20 scans still decodes.
    EXPECT_EQ(ImageDecoding::measure(hostile_pictures::gifScreenBomb(300, 200)), QSizeF(300, 200));
    EXPECT_EQ(Image::fromData(hostile_pictures::manyScanJpeg(64, 20)).bitmap().size(),
              QSize(64, 64));
}

// Only the formats the header check reads are decoded, each by its own
// reader: bytes that another of Qt's readers would take (one built in, or a
// plugin for vector drawings) are refused before any reader sees them, with
// no pixel decoded, however small they are.
TEST(HostilePicturesTest, OnlyTheFormatsTheHeaderCheckReadsAreDecoded) {
    const struct Refused {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"PPM", hostile_pictures::pluginlessPicture("ppm", 20, 10)},
        {"XPM", hostile_pictures::pluginlessPicture("xpm", 20, 10)},
        {"XBM", hostile_pictures::pluginlessPicture("xbm", 20, 10)},
        {"SVG", hostile_pictures::svgDrawing(QSize(20, 10), 1)},
        {"SVGZ", hostile_pictures::svgzDrawing(QSize(20, 10), 1)},
        {"SVGZ of 100,000 shapes", hostile_pictures::svgzDrawing(QSize(1400, 700), 100000)},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        const qint64 pixels = ImageDecoding::pixelsDecoded();
        const qint64 startMs = testing_support::threadCpuMs();
        // Each refused format is unknown to the header check, which is what keeps it from reaching
        // any reader.
        EXPECT_FALSE(PictureHeader::read(c.bytes).isKnown());
        EXPECT_TRUE(Image::fromData(c.bytes).isNull());
        EXPECT_TRUE(ImageDecoding::measure(c.bytes).isEmpty());
        EXPECT_EQ(ImageDecoding::pixelsDecoded() - pixels, 0);
        // The bound is 200 ms here, tighter than for the hostile pictures, even for an SVGZ of
        // 100,000 shapes.
        EXPECT_LT(testing_support::threadCpuMs() - startMs, 200);
    }
    QImage plain(20, 10, QImage::Format_RGB32);
    plain.fill(Qt::darkCyan);
    const struct Kept {
        const char* name;
        QByteArray bytes;
    } kept[] = {
        {"PNG", encoded(plain, "PNG")},
        {"JPEG", encoded(plain, "JPEG")},
        {"GIF", hostile_pictures::gifScreenBomb(20, 10)},
        {"BMP", encoded(plain, "BMP")},
        {"ICO", encoded(plain, "ICO")},
    };
    // Each of the five read formats must still decode to a 20 × 10 picture and measure to a
    // non-empty size.
    for (const Kept& c : kept) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Image::fromData(c.bytes).bitmap().size(), QSize(20, 10));
        EXPECT_FALSE(ImageDecoding::measure(c.bytes).isEmpty());
    }
}

}  // namespace
