/*
 * Runs decodings on a dispatch queue, the global one unless given, and posts each result to the
 * main queue. A shared counter follows each decoding from its start until the main-queue task that
 * holds it is destroyed. Sizes are read from the picture's headers through a reader locked to the
 * header's format, so nothing is decoded to measure. Two process-wide counters total the pixels of
 * decoded frames, one of them only those decoded on the main thread.
 */
#include "Platform/Content/ImageDecoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <limits>

#include "Platform/Content/PictureHeader.h"
#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/MainQueue.h"

namespace platform {

namespace {

// Background decodings between their start and the end of their hand-over.
std::atomic<int>& decodings() {
    static std::atomic<int> count{0};
    return count;
}

// countFrame adds every frame to the overall counter and main-thread frames to both, so the
// main-thread count is part of the overall one.
std::atomic<qint64>& pixelCount(bool onMainThread) {
    static std::atomic<qint64> all{0};
    static std::atomic<qint64> main{0};
    return onMainThread ? main : all;
}

// A file that cannot be opened reads as empty bytes rather than failing here.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void decodeOnQueue(std::function<Image()> work, Image::Decoded done,
                   std::shared_ptr<DispatchQueue> queue, ImageDecoding::PoolWork onPool) {
    if (!queue) {
        queue = DispatchQueue::global();
    }
    // Counts the decoding until its hand-over has run, or has been dropped
    // with the main queue's tasks: whichever holds it last lets go.
    std::shared_ptr<int> pending(new int(++decodings()), [](const int* count) {
        --decodings();
        delete count;
    });
    queue->async([work = std::move(work), done = std::move(done), onPool = std::move(onPool),
                  pending = std::move(pending)]() mutable {
        // `onPool` runs before the post, so it sees the picture before `done` does and its time
        // falls within the counted decoding.
        Image image = work();
        if (onPool) {
            onPool(image);
        }
        MainQueue::instance().post([image = std::move(image), done = std::move(done),
                                    pending = std::move(pending)]() mutable {
            if (done) {
                done(std::move(image));
            }
        });
    });
}

// The header's largest frame, turned as `reader` reads the orientation the
// bytes carry (what the decoder turns the picture by).
QSize turnedSize(const QImageReader& reader, const PictureHeader& header) {
    QSize size = header.frameSize();
    // The Rotate90 bit is set for 90° and 270° turns, mirrored or not, so a 4000×3000 header with
    // such an orientation gives 3000×4000.
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
        size.transpose();
    }
    return size;
}

}  // namespace

void ImageDecoding::decode(QByteArray data, Image::Decoded done, DecodeBudget budget,
                           std::shared_ptr<DispatchQueue> queue, PoolWork onPool) {
    decodeOnQueue([data = std::move(data),
                   budget = std::move(budget)] { return Image::fromData(data, 1.0, budget); },
                  std::move(done), std::move(queue), std::move(onPool));
}

void ImageDecoding::decodeFile(const QString& path, Image::Decoded done, DecodeBudget budget) {
    decodeOnQueue(
        [path, budget = std::move(budget)] {
            return Image::fromData(readFile(path), scaleOfName(path), budget);
        },
        std::move(done), nullptr, nullptr);
}

int ImageDecoding::inFlight() {
    return decodings();
}

namespace {

// The size `data` decodes to, turned as the decoder turns it; invalid when it
// may not be decoded or its frame takes more than `maxBytes`.
QSize sizeWithin(const QByteArray& data, qint64 maxBytes) {
    const PictureHeader header = PictureHeader::read(data);
    if (!ImageDecoding::mayDecode(header)) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    ImageDecoding::useFormatOf(reader, header);
    // canRead and the frame check run only after the format is locked, so no other reader is tried
    // on bytes the header does not describe.
    if (!reader.canRead() || ImageDecoding::frameBytes(reader, header) > maxBytes) {
        return {};
    }
    return turnedSize(reader, header);
}

}  // namespace

QSizeF ImageDecoding::measure(const QByteArray& data, double scale, const DecodeBudget& budget) {
    const QSize size = sizeWithin(data, budget.maxBytes);
    if (size.isEmpty()) {
        return {};
    }
    // A scale of zero or less counts as 1; a 200×100 picture at scale 2 measures 100×50 points.
    const double points = scale > 0 ? scale : 1;
    return QSizeF(size.width() / points, size.height() / points);
}

QSize ImageDecoding::decodedSize(const QByteArray& data) {
    // With the largest budget, only the format and readability checks can refuse the bytes.
    return sizeWithin(data, std::numeric_limits<qint64>::max());
}

QSizeF ImageDecoding::measureFile(const QString& path) {
    return measure(readFile(path), scaleOfName(path));
}

bool ImageDecoding::mayDecode(const PictureHeader& header) {
    // A known format other than JPEG passes on the header alone.
    return header.isKnown() &&
           (header.format() != PictureHeader::Format::Jpeg || header.scanCount() <= kMaxScans);
}

void ImageDecoding::useFormatOf(QImageReader& reader, const PictureHeader& header) {
    reader.setFormat(header.readerFormat());
    // Auto-transform makes the decoder turn the picture as turnedSize expects.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
}

qint64 ImageDecoding::frameBytes(const QImageReader& reader, const PictureHeader& header) {
    const QSize size = reader.size();
    // An announced 1000×500 frame counts 2,000,000 bytes; an invalid announced size counts 0, so
    // the header's figure decides.
    const qint64 announced = size.isValid() ? qint64(size.width()) * qint64(size.height()) * 4 : 0;
    return std::max(announced, header.frameBytes());
}

double ImageDecoding::scaleOfName(const QString& path) {
    // Only one digit is matched: "@10x.png" has no match and gives 1.
    static const QRegularExpression suffix(QStringLiteral("@(\\d)x\\.[A-Za-z]+$"));
    const auto m = suffix.match(path);
    return m.hasMatch() ? m.captured(1).toDouble() : 1.0;
}

qint64 ImageDecoding::pixelsDecoded() {
    return pixelCount(false);
}

qint64 ImageDecoding::pixelsDecodedOnMainThread() {
    return pixelCount(true);
}

void ImageDecoding::countFrame(const QImage& frame) {
    const qint64 pixels = qint64(frame.width()) * qint64(frame.height());
    pixelCount(false) += pixels;
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, the frame counts only in the overall total.
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        pixelCount(true) += pixels;
    }
}

}  // namespace platform
