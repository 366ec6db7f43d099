#include "Platform/Views/DevicePicture.h"

#include <QCache>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <cmath>

#include "Platform/Views/Image.h"

namespace platform {

namespace {

struct Key {
    qint64 bitmap = 0;  // QImage::cacheKey: new for every bitmap and every change
    QSize size;
    // Caps in device pixels (they change what a stretchable picture shows).
    int left = 0, top = 0, right = 0, bottom = 0;
    bool stretchable = false;

    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.bitmap, k.size.width(), k.size.height(), k.left, k.top, k.right,
                      k.bottom, k.stretchable);
}

qint64 bytesOf(const QSize& size) {
    return qint64(size.width()) * size.height() * 4;
}

// The bitmaps of one thread, each costing its bytes; the least recently
// drawn go first.
QCache<Key, QImage>& kept() {
    thread_local QCache<Key, QImage> pictures(DevicePicture::kMaxBytes);
    return pictures;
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
    // Pixels one to one with the device, whatever ratio the bitmap came with.
    QImage bitmap = image.bitmap();
    bitmap.setDevicePixelRatio(1);
    if (!image.isStretchable()) {
        const QImage same = size == bitmap.size() ? bitmap
                                                  : bitmap.scaled(size, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
        return same.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Nine pieces, each scaled on its own to whole device pixels: corners
    // keep their size, edges stretch along one axis, the middle along both.
    const EdgeInsets& caps = image.capInsets();
    const double s = image.scale();
    const int from[2][4] = {
        {0, qRound(caps.left * s), bitmap.width() - qRound(caps.right * s), bitmap.width()},
        {0, qRound(caps.top * s), bitmap.height() - qRound(caps.bottom * s), bitmap.height()}};
    const int to[2][4] = {
        {0, qRound(caps.left * scaleX), size.width() - qRound(caps.right * scaleX), size.width()},
        {0, qRound(caps.top * scaleY), size.height() - qRound(caps.bottom * scaleY),
         size.height()}};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect source(QPoint(from[0][col], from[1][row]),
                               QPoint(from[0][col + 1] - 1, from[1][row + 1] - 1));
            const QRect piece(QPoint(to[0][col], to[1][row]),
                              QPoint(to[0][col + 1] - 1, to[1][row + 1] - 1));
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
    const EdgeInsets& caps = image.capInsets();
    const bool stretchable = image.isStretchable();
    const auto inPixels = [](double points, double scale) {
        return int(std::lround(points * scale));
    };
    const Key key{image.bitmap().cacheKey(),
                  pixels->size(),
                  stretchable ? inPixels(caps.left, scaleX) : 0,
                  stretchable ? inPixels(caps.top, scaleY) : 0,
                  stretchable ? inPixels(caps.right, scaleX) : 0,
                  stretchable ? inPixels(caps.bottom, scaleY) : 0,
                  stretchable};
    QImage* picture = kept().object(key);
    if (picture == nullptr) {
        picture = new QImage(rendered(image, pixels->size(), scaleX, scaleY));
        kept().insert(key, picture, picture->sizeInBytes());  // within kMaxBytes: kept
    }
    // Device pixels one to one: the copy needs no scaling.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(pixels->topLeft(), *picture);
    painter.setWorldTransform(world);
    return true;
}

int DevicePicture::keptCount() {
    return int(kept().count());
}

qint64 DevicePicture::keptBytes() {
    return kept().totalCost();
}

void DevicePicture::clear() {
    kept().clear();
}

}  // namespace platform
