#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/Image.h"

class QImageReader;

namespace platform {

class DispatchQueue;
class PictureHeader;

// The decoder's work around Image::fromData: decoding on a thread of the
// pool (bytes or a file), sizing a picture from its headers without
// decoding it, and counting the pixels decoded and where.
//
// What may be decoded is decided before decoding, from the bytes' own
// headers (PictureHeader): only the formats it reads are decoded, each by
// its own reader (no other reader that Qt could find, such as one for
// vector drawings, is ever asked), a frame counts at the size it really
// decodes to, not the size the decoder announces, and a JPEG of more than
// kMaxScans scans is refused (each scan of a progressive JPEG passes over
// the whole picture again). Any thread; hand-overs run as tasks of the main
// queue.
class ImageDecoding {
  public:
    static constexpr int kMaxScans = 48;
    using PoolWork = std::function<void(const Image& image)>;

    // Decodes on `queue` (a thread of the pool unless told otherwise) and
    // hands the picture (null when the bytes are not one, or too large) to
    // `done` as a task of the main queue. `onPool`, when given, runs on the
    // decoding thread with the picture before the hand-over (the writing of
    // a cache file) and counts as part of the decoding.
    static void decode(QByteArray data, Image::Decoded done, DecodeBudget budget = DecodeBudget(),
                       std::shared_ptr<DispatchQueue> queue = nullptr, PoolWork onPool = nullptr);
    // The same for the file at `path`, read on the pool too (as
    // Image::fromFile).
    static void decodeFile(const QString& path, Image::Decoded done,
                           DecodeBudget budget = DecodeBudget());
    // Decodings started whose hand-over has neither run on the main queue
    // nor been dropped with its tasks.
    static int inFlight();

    // The size in points the bytes decode to, read from their headers
    // without decoding (turned as their orientation says); empty when they
    // are not a picture Image::fromData would decode within the budget.
    static QSizeF measure(const QByteArray& data, double scale = 1.0,
                          const DecodeBudget& budget = DecodeBudget());
    static QSizeF measureFile(const QString& path);
    // The size in pixels the bytes decode to, whatever the budget: the
    // header's largest frame, turned as the decoder reads the orientation
    // the bytes carry; invalid when they are no picture the decoder reads.
    static QSize decodedSize(const QByteArray& data);

    // Whether the decoder may start on bytes of this header at all.
    static bool mayDecode(const PictureHeader& header);
    // Sets `reader` (on the bytes of `header`) to read that format only.
    static void useFormatOf(QImageReader& reader, const PictureHeader& header);
    // What the reader's next frame takes once decoded: the larger of its
    // announced size as 32-bit pixels and what the header says.
    static qint64 frameBytes(const QImageReader& reader, const PictureHeader& header);
    // The scale an "@Nx" suffix of a file name gives (1 without one).
    static double scaleOfName(const QString& path);

    // The pixels of every frame decoded so far by this process, and those
    // of them decoded on the main thread (what held the screen).
    static qint64 pixelsDecoded();
    static qint64 pixelsDecodedOnMainThread();
    // Counts a frame the decoder has decoded on the calling thread.
    static void countFrame(const QImage& frame);
};

}  // namespace platform
