/*
 * Loads, decodes and draws pictures. named() looks in the bundle and then in the search folders.
 * Both end in fromFile and fromData, which decodes frames one at a time within a DecodeBudget and
 * makes a picture with more than one frame animated. draw() hands off to DevicePicture when it
 * can; otherwise it draws the bitmap whole or as nine stretched pieces set by the cap insets.
 */
#include "Platform/Views/Image.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/PictureHeader.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Views/DevicePicture.h"

namespace platform {

namespace {

// Shared by the whole process. Folders are searched in the order they were first added.
QStringList& searchFolders() {
    static QStringList folders;
    return folders;
}

}  // namespace

Image::Image(QImage bitmap, double scale)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1) {}

void Image::addSearchFolder(const QString& folder) {
    if (!searchFolders().contains(folder)) {
        searchFolders().append(folder);
    }
}

Image Image::named(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    const QString bundled = Bundle::imagePath(name);
    if (!bundled.isEmpty()) {
        return fromFile(bundled);
    }
    const bool hasType = !QFileInfo(name).suffix().isEmpty();
    QStringList candidates;
    if (hasType) {
        candidates << name;
    } else {
        candidates << name + QStringLiteral("@2x.png") << name + QStringLiteral(".png")
                   << name + QStringLiteral(".jpg") << name + QStringLiteral(".gif") << name;
    }
    for (const QString& folder : searchFolders()) {
        const QDir dir(folder);
        for (const QString& c : candidates) {
            const QString path = dir.filePath(c);
            if (QFileInfo(path).isFile()) {
                return fromFile(path);
            }
        }
    }
    return {};
}

Image Image::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return fromData(file.readAll(), ImageDecoding::scaleOfName(path));
}

Image Image::fromData(const QByteArray& data, double scale, const DecodeBudget& budget) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Refused before any decoding: what the headers say decides, not what
    // the decoder announces.
    const PictureHeader header = PictureHeader::read(data);
    // mayDecode and the frame sizes both come from the parsed header. Bytes it refuses give a null
    // picture.
    if (!ImageDecoding::mayDecode(header)) {
        return {};
    }
    QImageReader reader(&buffer);
    ImageDecoding::useFormatOf(reader, header);
    const int count = reader.imageCount();
    const bool animatedFile = count > 1 && reader.supportsAnimation();
    // Only a file with more than one image that the reader can animate decodes more than one
    // frame. For example, 500 frames under the default budget stop at 300, and maxFrames 0 still
    // decodes one.
    const int frameLimit = animatedFile ? std::clamp(budget.maxFrames, 1, count) : 1;
    QList<Image> frames;
    double total = 0;
    qint64 spent = 0;
    while (frames.size() < frameLimit) {
        if (budget.proceed && !budget.proceed()) {
            break;
        }
        // The frame's size is checked against what is left of the budget before it is decoded.
        // spent never exceeds maxBytes at this point, so the remainder is never negative.
        if (ImageDecoding::frameBytes(reader, header) > budget.maxBytes - spent) {
            break;
        }
        QImage frame = reader.read();
        if (frame.isNull()) {
            break;
        }
        ImageDecoding::countFrame(frame);
        spent += frame.sizeInBytes();
        // The frame's real size is checked again after decoding. A frame that goes over is
        // dropped.
        if (spent > budget.maxBytes) {
            break;
        }
        const int delay = reader.nextImageDelay();
        // A missing delay counts as 100 ms. Delays of 0, 50 and 200 give 0.1 + 0.05 + 0.2 = 0.35
        // seconds.
        total += (delay > 0 ? delay : 100) / 1000.0;
        frames.append(Image(std::move(frame), scale));
    }
    if (frames.size() > 1) {
        return animated(frames, total);
    }
    return frames.isEmpty() ? Image() : frames.front();
}

void Image::decodeInBackground(QByteArray data, Decoded done, DecodeBudget budget,
                               std::shared_ptr<DispatchQueue> queue) {
    ImageDecoding::decode(std::move(data), std::move(done), std::move(budget), std::move(queue));
}

int Image::decodesInFlight() {
    return ImageDecoding::inFlight();
}

qint64 Image::decodedBytes() const {
    // animated() copies the first frame's bitmap into the picture itself, so an animated picture
    // counts only its frames. Otherwise the first frame would be counted twice.
    qint64 bytes = frames_.isEmpty() ? bitmap_.sizeInBytes() : 0;
    for (const Image& frame : frames_) {
        bytes += frame.bitmap().sizeInBytes();
    }
    return bytes;
}

Image Image::animated(const QList<Image>& frames, double duration) {
    if (frames.isEmpty()) {
        return {};
    }
    Image image = frames.front();
    image.frames_ = frames;
    image.duration_ = duration;
    return image;
}

Image Image::filled(const QColor& color, const QSizeF& size, double scale) {
    // The size in points is multiplied by the scale and rounded, with at least one pixel per side.
    // For example, 10.3×2 points at scale 2 gives 21×4 pixels.
    QImage bitmap(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(color);
    return Image(std::move(bitmap), scale);
}

QSizeF Image::size() const {
    if (bitmap_.isNull()) {
        return {};
    }
    return QSizeF(bitmap_.width() / scale_, bitmap_.height() / scale_);
}

Image Image::resizable(const EdgeInsets& caps) const {
    Image copy = *this;
    copy.caps_ = caps;
    copy.stretchable_ = true;
    return copy;
}

Image Image::stretchable(int leftCap, int topCap) const {
    const QSizeF s = size();
    EdgeInsets caps;
    caps.left = leftCap;
    caps.top = topCap;
    // For a picture 40 points wide with leftCap 10, the right cap is 29, which leaves a middle one
    // point wide. A cap of 0 keeps the opposite cap at 0.
    caps.right = leftCap > 0 ? std::max(0.0, s.width() - leftCap - 1) : 0;
    caps.bottom = topCap > 0 ? std::max(0.0, s.height() - topCap - 1) : 0;
    return resizable(caps);
}

QByteArray Image::pngData() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap_.save(&buffer, "PNG");
    return bytes;
}

QByteArray Image::jpegData(double quality) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A quality of 0.85 becomes 85; values outside 0–1 are clamped.
    bitmap_.save(&buffer, "JPEG", qBound(0, int(quality * 100), 100));
    return bytes;
}

// As a bitmap of the device pixels it covers when the painter only scales
// and moves (DevicePicture), else scaled as it is drawn.
void Image::draw(QPainter& painter, const QRectF& target) const {
    // A true result means DevicePicture has already drawn the picture.
    if (bitmap_.isNull() || target.isEmpty() || DevicePicture::draw(painter, *this, target)) {
        return;
    }
    const QRectF source(0, 0, bitmap_.width(), bitmap_.height());
    if (!stretchable_) {
        painter.drawImage(target, bitmap_, source);
        return;
    }
    // Nine pieces: corners keep their size, edges stretch along one axis,
    // the middle along both.
    const double s = scale_;
    // Source edges are in pixels, so the caps are multiplied by the scale, while target edges stay
    // in points. At scale 2 with a left cap of 10, xs[1] is 20 and tx[1] is left + 10.
    const double xs[4] = {0, caps_.left * s, source.width() - caps_.right * s, source.width()};
    const double ys[4] = {0, caps_.top * s, source.height() - caps_.bottom * s, source.height()};
    const double tx[4] = {target.left(), target.left() + caps_.left, target.right() - caps_.right,
                          target.right()};
    const double ty[4] = {target.top(), target.top() + caps_.top, target.bottom() - caps_.bottom,
                          target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF from(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const QRectF to(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            // Pieces of zero size are skipped, such as those a cap of 0 makes, or a target too
            // small to hold both caps.
            if (from.width() > 0 && from.height() > 0 && to.width() > 0 && to.height() > 0) {
                painter.drawImage(to, bitmap_, from);
            }
        }
    }
}

}  // namespace platform
