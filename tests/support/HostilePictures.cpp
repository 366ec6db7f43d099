/*
 * Builds the hostile pictures in two ways: byte by byte, or by encoding a QImage through encoded()
 * and then editing the encoder's output. manyScanJpeg walks the JPEG's marker segments with
 * segmentEnd and repeats its last scan. turnedJpeg splices an EXIF segment from exifOrientation in
 * after the start-of-image marker. gzip wraps qCompress's deflate data in a gzip header and
 * trailer, using crc32Of for the checksum. The little-endian helpers (putShort, putLong) serve the
 * GIF, ICO and gzip fields; the big-endian ones serve the JPEG and TIFF fields.
 */
#include "HostilePictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QString>

namespace hostile_pictures {

namespace {

// Writes the low 16 bits, low byte first: 300 gives 0x2C then 0x01. Higher bits are dropped, so a
// width of 70000 is written as 4464.
void putShort(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Low half first, so the whole 32-bit value comes out little-endian.
void putLong(QByteArray& out, quint32 value) {
    putShort(out, int(value & 0xFFFF));
    putShort(out, int(value >> 16));
}

// Encodes into memory with Qt's writer for `format`. Progressive writing only matters for JPEG
// here, and quality 90 is set on every call.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

// Where the segment of the marker at `at` ends: after its length, and for a
// scan after its entropy-coded bytes.
qsizetype segmentEnd(const QByteArray& jpeg, qsizetype at) {
    // The segment length is big-endian and counts its own two bytes but not the marker: a marker
    // at 100 with length 17 ends at 119.
    const qsizetype length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
    qsizetype end = at + 2 + length;
    // Only a scan (start of scan, 0xDA) has entropy-coded data after its header.
    if (uchar(jpeg[at + 1]) != 0xDA) {
        return end;
    }
    // Stops at the first 0xFF followed by a byte that is neither 0x00 (a stuffed data byte) nor a
    // restart marker 0xD0–0xD7, since both of those belong inside scan data. If none is found, end
    // stops one byte short of the array's end.
    while (end + 1 < jpeg.size() &&
           !(uchar(jpeg[end]) == 0xFF && uchar(jpeg[end + 1]) != 0 &&
             (uchar(jpeg[end + 1]) < 0xD0 || uchar(jpeg[end + 1]) > 0xD7))) {
        ++end;
    }
    return end;
}

quint32 crc32Of(const QByteArray& bytes) {
    // A bitwise CRC-32 as the gzip trailer needs it: the register starts as all ones and is
    // inverted at the end.
    quint32 crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0U - (crc & 1U) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only after a 1 bit is shifted out, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

}  // namespace

QByteArray gifScreenBomb(int width, int height, int variant, int frames) {
    QByteArray out("GIF89a");
    putShort(out, width);
    putShort(out, height);
    out.append(char(0x80));  // a global colour table of two entries
    out.append(char(0));
    out.append(char(0));
    out.append("\xFF\x00\x00", 3);
    // The low two bytes of `variant` become the first two components of the second palette entry,
    // and its third is 0xFF, so variants 0 to 65535 give distinct files.
    out.append(char(variant & 0xFF));
    out.append(char((variant >> 8) & 0xFF));
    out.append(char(0xFF));
    for (int i = 0; i < frames; ++i) {
        // The graphic control extension is written only for animations, so a single-frame file
        // carries no delay block.
        if (frames > 1) {
            out.append("\x21\xF9\x04\x00\x01\x00\x00\x00", 8);  // 10 ms a frame
        }
        out.append(char(0x2C));  // a frame of one pixel at the top left
        // The frame's left, top, width and height: every frame covers one pixel, while the decoder
        // composes it into the whole logical screen.
        putShort(out, 0);
        putShort(out, 0);
        putShort(out, 1);
        putShort(out, 1);
        // No local colour table and no interlace, followed by the same fixed pixel data for every
        // frame.
        out.append(char(0));
        out.append("\x02\x02\x44\x01\x00", 5);
    }
    // The trailer byte ends the file.
    out.append(char(0x3B));
    return out;
}

QByteArray lyingIco(int side) {
    QImage mono(side, side, QImage::Format_Mono);
    // One bit a pixel, all zero, so the PNG stays a few bytes whatever `side` is.
    mono.fill(0);
    const QByteArray png = encoded(mono, "PNG");
    QByteArray out;
    putShort(out, 0);
    putShort(out, 1);     // an icon
    putShort(out, 1);     // of one entry
    out.append(char(0));  // 256 wide
    out.append(char(0));  // 256 high
    out.append(char(0));
    out.append(char(0));
    putShort(out, 1);
    putShort(out, 32);
    putLong(out, quint32(png.size()));
    // The image data's offset is the 6-byte header plus one 16-byte entry, 22, so the PNG starts
    // right after the directory.
    putLong(out, 6 + 16);
    return out + png;
}

QByteArray manyScanJpeg(int side, int scans) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Each channel comes from the pixel's coordinates, so the picture is not flat.
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF));
        }
    }
    const QByteArray jpeg = encoded(image, "JPEG", true);
    qsizetype lastScan = -1;
    int written = 0;
    // Skips the two-byte start-of-image marker. The loop stops at end-of-image (0xD9), leaving
    // `at` there, or near the end of the data.
    qsizetype at = 2;
    while (at + 3 < jpeg.size() && uchar(jpeg[at + 1]) != 0xD9) {
        if (uchar(jpeg[at + 1]) == 0xDA) {
            lastScan = at;
            ++written;
        }
        at = segmentEnd(jpeg, at);
    }
    // With no scan found, for example when the encoder wrote nothing, the encoder's bytes are
    // returned unchanged.
    if (lastScan < 0) {
        return jpeg;
    }
    // The last scan, from its marker up to end-of-image, is copied scans − written times just
    // before end-of-image: 6 encoded scans and `scans` 40 give 34 copies, and `scans` at or below
    // written adds none.
    const QByteArray scan = jpeg.mid(lastScan, at - lastScan);
    QByteArray out = jpeg.left(at);
    for (int i = written; i < scans; ++i) {
        out += scan;
    }
    return out + jpeg.mid(at);
}

namespace {

void putBigShort(QByteArray& out, int value) {
    // High byte first, as JPEG lengths and "MM" TIFF data want: 0x0112 gives 0x01 then 0x12.
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void putBigLong(QByteArray& out, quint32 value) {
    putBigShort(out, int(value >> 16));
    putBigShort(out, int(value & 0xFFFF));
}

// An APP1 segment holding an EXIF block of one tag: the orientation.
QByteArray exifOrientation(int orientation) {
    QByteArray tiff("MM\x00\x2A", 4);  // big-endian
    putBigLong(tiff, 8);               // the first directory, right after
    putBigShort(tiff, 1);              // of one entry
    putBigShort(tiff, 0x0112);         // orientation
    putBigShort(tiff, 3);              // a short
    putBigLong(tiff, 1);               // one of them
    // A single short fits left-aligned in the entry's four-byte value field, padded with a zero
    // short.
    putBigShort(tiff, orientation);
    putBigShort(tiff, 0);
    putBigLong(tiff, 0);  // no next directory
    const QByteArray block = QByteArray("Exif\x00\x00", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length counts itself but not the marker: a 26-byte TIFF block plus the 6-byte "Exif"
    // prefix is 32, so 34 is written.
    putBigShort(segment, int(block.size()) + 2);
    return segment + block;
}

}  // namespace

QByteArray turnedJpeg(const QSize& size, int orientation, int variant) {
    QImage image(size, QImage::Format_RGB32);
    // `variant` shifts the fill colour, so each call's picture encodes differently.
    image.fill(QColor::fromRgb(0x336699 + variant * 40503));
    const QByteArray jpeg = encoded(image, "JPEG");
    // Right after the start-of-image marker, where the decoder looks first.
    return jpeg.left(2) + exifOrientation(orientation) + jpeg.mid(2);
}

QByteArray svgDrawing(const QSize& size, int shapes) {
    QByteArray out = QStringLiteral(
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                         "height=\"%2\">")
                         .arg(size.width())
                         .arg(size.height())
                         .toLatin1();
    const QByteArray shape = QStringLiteral(
                                 "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" "
                                 "fill=\"#c03\" fill-opacity=\"0.1\"/>")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toLatin1();
    // Reserves once for every shape plus the six bytes of "</svg>", so the loop never reallocates.
    out.reserve(out.size() + shape.size() * shapes + 6);
    for (int i = 0; i < shapes; ++i) {
        out += shape;
    }
    return out + "</svg>";
}

QByteArray svgzDrawing(const QSize& size, int shapes) {
    return gzip(svgDrawing(size, shapes));
}

QByteArray gzip(const QByteArray& bytes) {
    // qCompress gives a zlib stream after a four-byte length: its deflate
    // data lies between the two-byte zlib header and the Adler-32 sum.
    const QByteArray packed = qCompress(bytes, 9);
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    // Drops qCompress's four-byte length and the two-byte zlib header at the front, and the
    // four-byte Adler-32 at the end, leaving raw deflate data.
    out += packed.mid(6, packed.size() - 6 - 4);
    // The trailer holds the CRC-32 of the unpacked bytes, then their size; both are little-endian
    // and the size is taken modulo 2^32 by the cast.
    putLong(out, crc32Of(bytes));
    putLong(out, quint32(bytes.size()));
    return out;
}

QByteArray pluginlessPicture(const char* format, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return encoded(image, format);
}

}  // namespace hostile_pictures
