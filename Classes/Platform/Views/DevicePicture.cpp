#include "Platform/Views/DevicePicture.h"

#include <QCache>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <array>

#include "Platform/Views/Image.h"

namespace platform {

namespace {

// Where a picture is cut into its nine pieces: the edges of its columns and
// rows in the bitmap's pixels (from) and in the device pixels it covers
// (to). Corners keep their size, edges stretch along one axis, the middle
// along both. A picture that does not stretch is one piece.
struct Cuts {
    std::array<int, 4> fromX{}, fromY{}, toX{}, toY{};

    bool operator==(const Cuts&) const = default;
};

Cuts cutsOf(const Image& image, const QSize& size, double scaleX, double scaleY) {
    const int w = image.bitmap().width();
    const int h = image.bitmap().height();
    if (!image.isStretchable()) {
        return {{0, 0, w, w},
                {0, 0, h, h},
                {0, 0, size.width(), size.width()},
                {0, 0, size.height(), size.height()}};
    }
    const EdgeInsets& caps = image.capInsets();
    const double s = image.scale();
    return {
        {0, qRound(caps.left * s), w - qRound(caps.right * s), w},
        {0, qRound(caps.top * s), h - qRound(caps.bottom * s), h},
        {0, qRound(caps.left * scaleX), size.width() - qRound(caps.right * scaleX), size.width()},
        {0, qRound(caps.top * scaleY), size.height() - qRound(caps.bottom * scaleY),
         size.height()}};
}

// Everything that changes a device bitmap's pixels: the bitmap and its
// contents, the pixels it covers and where its pieces are cut.
struct Key {
    qint64 bitmap = 0;  // QImage::cacheKey: new for every bitmap and every change to it
    bool stretchable = false;
    Cuts cuts;

    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    const Cuts& c = k.cuts;
    seed = qHashMulti(seed, k.bitmap, k.stretchable);
    seed = qHashRange(c.fromX.begin(), c.fromX.end(), seed);
    seed = qHashRange(c.fromY.begin(), c.fromY.end(), seed);
    seed = qHashRange(c.toX.begin(), c.toX.end(), seed);
    return qHashRange(c.toY.begin(), c.toY.end(), seed);
}

qint64 bytesOf(const QSize& size) {
    return qint64(size.width()) * size.height() * 4;
}

// How many pictures drawn once are remembered (by key only, no pixels)
// while they wait for a second draw.
constexpr int kSeenKeys = 1024;

// The bitmaps of one thread, each costing its bytes; the least recently
// drawn go first.
QCache<Key, QImage>& kept() {
    thread_local QCache<Key, QImage> pictures(DevicePicture::kMaxBytes);
    return pictures;
}

// The pictures drawn once on this thread and not kept, oldest out first.
QCache<Key, bool>& seenOnce() {
    thread_local QCache<Key, bool> keys(kSeenKeys);
    return keys;
}

int& made() {
    thread_local int count = 0;
    return count;
}

QImage piecesOf(const Image& image, const Cuts& cuts) {
    // Pixels one to one with the device, whatever ratio the bitmap came with.
    QImage bitmap = image.bitmap();
    bitmap.setDevicePixelRatio(1);
    const QSize size(cuts.toX[3], cuts.toY[3]);
    if (!image.isStretchable()) {
        const QImage same = size == bitmap.size() ? bitmap
                                                  : bitmap.scaled(size, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
        return same.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Nine pieces, each scaled on its own to whole device pixels.
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            const QRect source(QPoint(cuts.fromX[col], cuts.fromY[row]),
                               QPoint(cuts.fromX[col + 1] - 1, cuts.fromY[row + 1] - 1));
            const QRect piece(QPoint(cuts.toX[col], cuts.toY[row]),
                              QPoint(cuts.toX[col + 1] - 1, cuts.toY[row + 1] - 1));
            if (!source.isEmpty() && !piece.isEmpty()) {
                const QImage part = bitmap.copy(source);
                painter.drawImage(piece.topLeft(),
                                  part.size() == piece.size()
                                      ? part
                                      : part.scaled(piece.size(), Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
            }
        }
    }
    return picture;
}

}  // namespace

std::optional<QRect> DevicePicture::devicePixels(const QPainter& painter, const QRectF& target) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr || painter.viewTransformEnabled()) {
        return std::nullopt;
    }
    const double ratio = device->devicePixelRatio();
    const QTransform t = painter.worldTransform() * QTransform::fromScale(ratio, ratio);
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) {
        return std::nullopt;
    }
    const QRectF d = t.mapRect(target);
    const int left = qRound(d.left());
    const int top = qRound(d.top());
    return QRect(left, top, qRound(d.right()) - left, qRound(d.bottom()) - top);
}

QImage DevicePicture::rendered(const Image& image, const QSize& size, double scaleX,
                               double scaleY) {
    return piecesOf(image, cutsOf(image, size, scaleX, scaleY));
}

bool DevicePicture::draw(QPainter& painter, const Image& image, const QRectF& target) {
    const std::optional<QRect> pixels = devicePixels(painter, target);
    if (!pixels || bytesOf(pixels->size()) > kMaxPictureBytes) {
        return false;
    }
    if (pixels->isEmpty()) {
        return true;
    }
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device()->devicePixelRatio();
    const double scaleX = world.m11() * ratio;
    const double scaleY = world.m22() * ratio;
    const Key key{image.bitmap().cacheKey(), image.isStretchable(),
                  cutsOf(image, pixels->size(), scaleX, scaleY)};
    const QImage* picture = kept().object(key);
    QImage once;
    if (picture == nullptr) {
        once = piecesOf(image, key.cuts);
        ++made();
        // Kept from its second draw on: a picture drawn a single time (one
        // made anew for a frame) costs a key here, never a kept bitmap.
        if (seenOnce().remove(key)) {
            kept().insert(key, new QImage(once), once.sizeInBytes());  // within kMaxBytes: kept
        } else {
            seenOnce().insert(key, new bool(true));
        }
        picture = &once;
    }
    // Device pixels one to one: the copy needs no scaling.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(pixels->topLeft(), *picture);
    painter.setWorldTransform(world);
    return true;
}

int DevicePicture::madeCount() {
    return made();
}

int DevicePicture::keptCount() {
    return int(kept().count());
}

qint64 DevicePicture::keptBytes() {
    return kept().totalCost();
}

void DevicePicture::clear() {
    kept().clear();
    seenOnce().clear();
}

}  // namespace platform
