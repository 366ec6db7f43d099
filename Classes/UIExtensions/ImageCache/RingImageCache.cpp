/*
 * Maps addresses to file names, writes picture files and keeps decoded pictures in one QCache
 * keyed by file path, costed in bytes. Fetched pictures are written with storeFile on the pool,
 * then kept with remember. Reads check memory first, then the cache folder and the read-only
 * folders in order, decoding synchronously in getImageForURL or on the pool in readInBackground.
 * The memory cache and the folder list are function-local statics shared by every instance.
 */
#include "UIExtensions/ImageCache/RingImageCache.h"

#include <QCache>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/PictureHeader.h"
#include "Platform/Core/FreedMemory.h"

namespace {

constexpr qint64 kMemoryBudgetBytes = RingImageCache::kMemoryBudgetBytes;

// Decoded pictures by file path, so a picture is decoded once per process
// while its file is in use.
QCache<QString, platform::Image>& memory() {
    // The budget is the QCache's maximum total cost; QCache owns the inserted pointers and deletes
    // the pictures it evicts.
    static QCache<QString, platform::Image> cache(kMemoryBudgetBytes);
    return cache;
}

QStringList& readOnly() {
    static QStringList folders;
    return folders;
}

// The cost is the main bitmap plus every frame's bitmap, at least 1; a still picture with a
// 40,000-byte bitmap costs 40,000.
qint64 costOf(const platform::Image& image) {
    qint64 bytes = image.bitmap().sizeInBytes();
    for (const platform::Image& frame : image.frames()) {
        bytes += frame.bitmap().sizeInBytes();
    }
    return std::max<qint64>(1, bytes);
}

// Small still pictures (avatars, thumbnails) are kept as a copy made here on
// the main thread: the bitmap decoded on a pool thread then goes back to
// that thread's area of the allocator as soon as no view shows it, and the
// kept pictures share one area, where each picture pushed out leaves room
// for the next instead of one pool of free pages per thread.
constexpr qint64 kCopiedBytes = qint64(1024) * 1024;

// Animated or stretchable pictures and bitmaps over 1 MiB are kept as they are; a still bitmap of
// exactly 1 MiB is still copied.
platform::Image keptCopy(const platform::Image& image) {
    if (!image.frames().isEmpty() || image.isStretchable() ||
        image.bitmap().sizeInBytes() > kCopiedBytes) {
        return image;
    }
    return platform::Image(image.bitmap().copy(), image.scale());
}

void rememberFile(const QString& path, const platform::Image& image) {
    const qint64 cost = costOf(image);
    // A picture larger than the whole budget is not kept in memory.
    if (cost > kMemoryBudgetBytes) {
        return;
    }
    // With 30 MiB held and a 4 MiB insert that evicts down to a total of 32 MiB, 30 + 4 − 32 = 2
    // MiB is noted as freed.
    const qint64 before = memory().totalCost();
    memory().insert(path, new platform::Image(keptCopy(image)), cost);
    // What the insertion pushed out (the picture it replaced included); a
    // large picture still shown elsewhere shares its bitmap and frees
    // nothing yet.
    platform::FreedMemory::noteFreed(before + cost - memory().totalCost());
}

// Decodes on the calling thread; a null picture is never kept, so an unreadable file is read again
// on each call.
platform::Image readFile(const QString& path) {
    if (const platform::Image* hit = memory().object(path)) {
        return *hit;
    }
    if (!QFileInfo::exists(path)) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    platform::Image image = platform::Image::fromData(file.readAll());
    if (!image.isNull()) {
        rememberFile(path, image);
    }
    return image;
}

}  // namespace

RingImageCache::RingImageCache()
    : cachePath_(QDir(AppConfig::instance().cachesPath()).filePath(QLatin1String(kFolderName))) {
    // mkdir makes only the last level; a failure is logged, and later reads and writes under the
    // path then fail.
    if (!QFileInfo::exists(cachePath_) && !QDir().mkdir(cachePath_)) {
        qCWarning(lcUi).noquote() << "could not create the image cache folder" << cachePath_;
    }
}

std::optional<QString> RingImageCache::fileNameForURL(const QString& url) {
    if (url.isEmpty() || url.contains(QLatin1Char('?')) || url.contains(QLatin1Char('#'))) {
        return std::nullopt;
    }
    const qsizetype dot = url.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return std::nullopt;
    }
    const QString extension = url.mid(dot + 1);
    if (extension != QLatin1String("png") && extension != QLatin1String("jpg") &&
        extension != QLatin1String("jpeg")) {
        return std::nullopt;
    }
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex()) + QLatin1Char('.') + extension;
}

void RingImageCache::setImage(const platform::Image& image, const QString& url) {
    // The picture is kept in memory only when its file was written.
    if (storeFile(cachePath_, url, image, QByteArray())) {
        remember(image, url);
    }
}

bool RingImageCache::storeFile(const QString& folder, const QString& url,
                               const platform::Image& image, const QByteArray& original) {
    const std::optional<QString> name = fileNameForURL(url);
    if (!name || image.isNull()) {
        return false;
    }
    const bool png = name->endsWith(QLatin1String(".png"));
    // The original bytes are written as they are only when their header matches the extension's
    // format; PNG bytes for a ".jpg" address are encoded again as JPEG at quality 1.0.
    const platform::PictureHeader::Format format = platform::PictureHeader::read(original).format();
    QByteArray bytes = original;
    if (format !=
        (png ? platform::PictureHeader::Format::Png : platform::PictureHeader::Format::Jpeg)) {
        // An animation that must be encoded again keeps only its first frame in the file.
        const platform::Image still = image.frames().isEmpty() ? image : image.frames().front();
        bytes = png ? still.pngData() : still.jpegData(1.0);
    }
    QSaveFile file(QDir(folder).filePath(*name));
    // An empty encoding counts as a failure; QSaveFile replaces an earlier file only on commit.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        qCWarning(lcUi).noquote() << "could not write the cached picture" << *name;
        return false;
    }
    return true;
}

void RingImageCache::remember(const platform::Image& image, const QString& url) {
    // Addresses that are not cached and null pictures are not kept.
    if (const std::optional<QString> name = fileNameForURL(url); name && !image.isNull()) {
        rememberFile(QDir(cachePath_).filePath(*name), image);
    }
}

QStringList RingImageCache::filesForURL(const QString& url) const {
    const std::optional<QString> name = fileNameForURL(url);
    if (!name) {
        return {};
    }
    // The cache folder comes first, then the read-only folders in the order they were added.
    QStringList files{QDir(cachePath_).filePath(*name)};
    for (const QString& folder : readOnly()) {
        files << QDir(folder).filePath(*name);
    }
    return files;
}

platform::Image RingImageCache::getImageForURL(const QString& url) const {
    platform::Image image;
    // Stops at the first path that yields a picture; readFile checks memory for each path before
    // its file.
    for (const QString& path : filesForURL(url)) {
        image = readFile(path);
        if (!image.isNull()) {
            break;
        }
    }
    return image;
}

platform::Image RingImageCache::memoryImageForURL(const QString& url) const {
    // Looks at memory only, path by path in search order; no file is opened.
    for (const QString& path : filesForURL(url)) {
        if (const platform::Image* hit = memory().object(path)) {
            return *hit;
        }
    }
    return {};
}

bool RingImageCache::readInBackground(const QString& url, platform::Image::Decoded done) const {
    for (const QString& path : filesForURL(url)) {
        // Only the first existing file is decoded; when it is no picture, later folders are not
        // tried and done receives a null picture.
        if (QFileInfo(path).isFile()) {
            platform::ImageDecoding::decodeFile(
                path, [path, done = std::move(done)](platform::Image image) {
                    // This callback delivers to done as a task of the main queue, so the memory
                    // cache is touched on the main thread.
                    if (!image.isNull()) {
                        rememberFile(path, image);
                    }
                    if (done) {
                        done(std::move(image));
                    }
                });
            return true;
        }
    }
    return false;
}

void RingImageCache::addReadOnlyFolder(const QString& folder) {
    // Empty and repeated folders are ignored, so each folder is searched once.
    if (!folder.isEmpty() && !readOnly().contains(folder)) {
        readOnly().append(folder);
    }
}

QStringList RingImageCache::readOnlyFolders() {
    // Returns a copy; changing it does not change the search order.
    return readOnly();
}

void RingImageCache::clearMemory() {
    memory().clear();
}
