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
// Main thread only. A write that fails is logged and otherwise ignored; an
// unreadable file counts as a miss.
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
    // read-only folders), or a null picture.
    platform::Image getImageForURL(const QString& url) const;

    // The file name an address is kept under, or nothing when it is not
    // cached.
    static std::optional<QString> fileNameForURL(const QString& url);

    static void addReadOnlyFolder(const QString& folder);
    static QStringList readOnlyFolders();
    // Empties the memory cache (the files stay).
    static void clearMemory();

  private:
    QString cachePath_;
};
