#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "Platform/Views/Image.h"

// The file cache of remote pictures, keyed by the picture's address, with a
// memory cache in front of it.
//
// Files live in the folder "halo.imagecache.tg" of the caches folder, one per
// address, named by the SHA-1 of the whole address in hex (the same on every
// launch) and the address's extension, so no address can name a file outside
// the folder. Only addresses ending in ".png" (kept as PNG) or ".jpg" /
// ".jpeg" (kept as JPEG at full quality) are cached, compared
// case-sensitively; an address with a query or a fragment is never cached.
// Read-only folders added with addReadOnlyFolder (the bundle's
// "CustomPathImages") are searched after the cache folder, by the same names.
//
// Instances are cheap; all of them share the files and the memory cache.
// Main thread only, but for the static file work the image loader runs on
// the pool (storeFile). A write that fails is logged and otherwise ignored;
// an unreadable file counts as a miss.
class RingImageCache {
  public:
    static constexpr auto kFolderName = "halo.imagecache.tg";
    // The bundle's read-only folder that start-up adds.
    static constexpr auto kBundleFolderName = "CustomPathImages";
    // The most the decoded pictures kept in memory may take, in bytes.
    static constexpr qint64 kMemoryBudgetBytes = qint64(32) * 1024 * 1024;

    // Sets the folder path and creates the folder (not its parents) when it
    // does not exist.
    RingImageCache();

    QString cachePath() const { return cachePath_; }

    // Writes the picture under the address's file name, replacing an earlier
    // file atomically; does nothing for an address that is not cached.
    void setImage(const platform::Image& image, const QString& url);
    // The picture kept for the address (memory, the cache folder, then the
    // read-only folders), or a null picture. A file is decoded on the
    // calling thread: the image loader reads files with readInBackground.
    platform::Image getImageForURL(const QString& url) const;
    // The picture kept in memory for the address (nothing is decoded).
    platform::Image memoryImageForURL(const QString& url) const;
    // Decodes the address's file (the cache folder, then the read-only
    // folders) on a thread of the pool, keeps it in memory and hands it to
    // `done` as a task of the main queue (null when it is no picture).
    // False, and `done` is dropped, when no file holds the address.
    bool readInBackground(const QString& url, platform::Image::Decoded done) const;

    // For the pool: writes the file setImage would write for the address
    // into `folder`, taking `original` (the bytes the picture was decoded
    // from) as they are when they already are a picture of the file's
    // format, so nothing is encoded again. False when nothing was written.
    static bool storeFile(const QString& folder, const QString& url, const platform::Image& image,
                          const QByteArray& original);
    // Keeps a picture stored with storeFile in memory (main thread).
    void remember(const platform::Image& image, const QString& url);

    // The file name an address is kept under, or nothing when it is not
    // cached.
    static std::optional<QString> fileNameForURL(const QString& url);

    static void addReadOnlyFolder(const QString& folder);
    static QStringList readOnlyFolders();
    // Empties the memory cache (the files stay).
    static void clearMemory();

  private:
    // The files that may hold the address, in the order they are searched.
    QStringList filesForURL(const QString& url) const;

    QString cachePath_;
};
