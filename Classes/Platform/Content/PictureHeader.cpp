#include "Platform/Content/PictureHeader.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Sides beyond this are clamped, so sizes multiply without overflow; any
// such picture is far past every decoding budget.
constexpr qint64 kMaxSide = qint64(1) << 20;

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

quint32 byteAt(const QByteArray& data, qsizetype at) {
    return at < data.size() ? quint32(uchar(data[at])) : 0;
}

quint32 littleEndian16(const QByteArray& data, qsizetype at) {
    return byteAt(data, at) | byteAt(data, at + 1) << 8;
}

quint32 littleEndian32(const QByteArray& data, qsizetype at) {
    return littleEndian16(data, at) | littleEndian16(data, at + 2) << 16;
}

quint32 bigEndian16(const QByteArray& data, qsizetype at) {
    return byteAt(data, at) << 8 | byteAt(data, at + 1);
}

quint32 bigEndian32(const QByteArray& data, qsizetype at) {
    return bigEndian16(data, at) << 16 | bigEndian16(data, at + 2);
}

// Skips GIF data sub-blocks from `at` (each a length byte and that many
// bytes, up to an empty one); returns the position after them.
qsizetype skipSubBlocks(const QByteArray& data, qsizetype at) {
    while (at < data.size()) {
        const quint32 length = byteAt(data, at);
        ++at;
        if (length == 0) {
            break;
        }
        at += length;
    }
    return at;
}

qsizetype colourTableBytes(quint32 flags) {
    return (flags & 0x80) != 0 ? 3 * (qsizetype(2) << (flags & 0x7)) : 0;
}

// Skips the entropy-coded bytes after a JPEG scan header: they end at the
// first marker that is neither a stuffed 0xFF 0x00 nor a restart marker.
qsizetype skipEntropyCoded(const QByteArray& data, qsizetype at) {
    while (at + 1 < data.size()) {
        if (uchar(data[at]) == 0xFF) {
            const uchar next = uchar(data[at + 1]);
            if (next != 0 && next != 0xFF && (next < 0xD0 || next > 0xD7)) {
                return at;
            }
        }
        ++at;
    }
    return data.size();
}

// A side stored as a signed 32-bit number (a bitmap's height is negative
// when its rows run top down).
int signedSide(quint32 value) {
    return int(std::min<qint64>(std::abs(qint64(qint32(value))), kMaxSide));
}

bool isStartOfFrame(uchar marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

PictureHeader PictureHeader::read(const QByteArray& data) {
    if (data.startsWith(kPngSignature)) {
        return readPng(data);
    }
    if (data.startsWith("\xFF\xD8")) {
        return readJpeg(data);
    }
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) {
        return readGif(data);
    }
    if (data.startsWith("BM")) {
        return readBmp(data);
    }
    if (data.size() >= 6 && littleEndian16(data, 0) == 0 &&
        (littleEndian16(data, 2) == 1 || littleEndian16(data, 2) == 2)) {
        return readIco(data);
    }
    return {};
}

QByteArray PictureHeader::readerFormat() const {
    switch (format_) {
        case Format::Png:
            return QByteArrayLiteral("png");
        case Format::Jpeg:
            return QByteArrayLiteral("jpeg");
        case Format::Gif:
            return QByteArrayLiteral("gif");
        case Format::Ico:
            return QByteArrayLiteral("ico");
        case Format::Bmp:
            return QByteArrayLiteral("bmp");
        case Format::Unknown:
            break;
    }
    return {};
}

qint64 PictureHeader::frameBytes() const {
    return qint64(frameSize_.width()) * qint64(frameSize_.height()) * bytesPerPixel_;
}

void PictureHeader::grow(int width, int height) {
    frameSize_ = frameSize_.expandedTo(QSize(width, height));
}

PictureHeader PictureHeader::readPng(const QByteArray& data) {
    PictureHeader header;
    header.format_ = Format::Png;
    if (data.mid(12, 4) == "IHDR") {
        header.grow(int(std::min<qint64>(bigEndian32(data, 16), kMaxSide)),
                    int(std::min<qint64>(bigEndian32(data, 20), kMaxSide)));
        header.bytesPerPixel_ = byteAt(data, 24) == 16 ? 8 : 4;
        header.frames_ = 1;
    }
    return header;
}

PictureHeader PictureHeader::readJpeg(const QByteArray& data) {
    PictureHeader header;
    header.format_ = Format::Jpeg;
    qsizetype at = 2;
    while (at + 3 < data.size()) {
        if (uchar(data[at]) != 0xFF) {
            ++at;  // stray bytes between segments: the decoder looks for the next marker too
            continue;
        }
        const uchar marker = uchar(data[at + 1]);
        if (marker == 0xFF || marker == 0x01 || marker == 0xD8 ||
            (marker >= 0xD0 && marker <= 0xD7)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) {
            break;
        }
        const qsizetype length = bigEndian16(data, at + 2);
        if (length < 2) {
            break;
        }
        if (isStartOfFrame(marker)) {
            header.grow(int(bigEndian16(data, at + 7)), int(bigEndian16(data, at + 5)));
            header.frames_ = 1;
        }
        at += 2 + length;
        if (marker == 0xDA) {
            ++header.scans_;
            at = skipEntropyCoded(data, at);
        }
    }
    return header;
}

PictureHeader PictureHeader::readGif(const QByteArray& data) {
    PictureHeader header;
    header.format_ = Format::Gif;
    const int screenWidth = int(littleEndian16(data, 6));
    const int screenHeight = int(littleEndian16(data, 8));
    qsizetype at = 13 + colourTableBytes(byteAt(data, 10));
    while (at < data.size()) {
        const quint32 block = byteAt(data, at);
        if (block == 0x21) {  // an extension: its label, then sub-blocks
            at = skipSubBlocks(data, at + 2);
        } else if (block == 0x2C && at + 10 <= data.size()) {
            // Every frame is drawn on the whole screen, which grows to hold
            // a frame reaching past it.
            const int right = int(littleEndian16(data, at + 1) + littleEndian16(data, at + 5));
            const int bottom = int(littleEndian16(data, at + 3) + littleEndian16(data, at + 7));
            header.grow(std::max(screenWidth, right), std::max(screenHeight, bottom));
            ++header.frames_;
            at += 10 + colourTableBytes(byteAt(data, at + 9)) + 1;  // + the LZW code size
            at = skipSubBlocks(data, at);
        } else {
            break;  // the trailer, or bytes the decoder stops at too
        }
    }
    return header;
}

PictureHeader PictureHeader::readIco(const QByteArray& data) {
    PictureHeader header;
    header.format_ = Format::Ico;
    const int count = int(littleEndian16(data, 4));
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + qsizetype(i) * 16;
        if (entry + 16 > data.size()) {
            break;
        }
        // The directory's own size (0 means 256), then what the entry's
        // image says of itself, which is what gets decoded.
        int width = byteAt(data, entry) == 0 ? 256 : int(byteAt(data, entry));
        int height = byteAt(data, entry + 1) == 0 ? 256 : int(byteAt(data, entry + 1));
        const qsizetype offset = littleEndian32(data, entry + 12);
        if (data.mid(offset, 8) == kPngSignature) {
            const PictureHeader png = readPng(data.mid(offset, 32));
            width = std::max(width, png.frameSize().width());
            height = std::max(height, png.frameSize().height());
        } else if (offset + 12 <= data.size()) {
            width = std::max(width, signedSide(littleEndian32(data, offset + 4)));
            height = std::max(height, signedSide(littleEndian32(data, offset + 8)));
        }
        header.grow(width, height);
        ++header.frames_;
    }
    return header;
}

PictureHeader PictureHeader::readBmp(const QByteArray& data) {
    PictureHeader header;
    header.format_ = Format::Bmp;
    if (data.size() < 26) {
        return header;
    }
    if (littleEndian32(data, 14) == 12) {  // the old core header: 16-bit sides
        header.grow(int(littleEndian16(data, 18)), int(littleEndian16(data, 20)));
    } else {
        header.grow(signedSide(littleEndian32(data, 18)), signedSide(littleEndian32(data, 22)));
    }
    header.frames_ = 1;
    return header;
}

}  // namespace platform
