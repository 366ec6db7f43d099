#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "UIExtensions/ImageCache/ImageLoader.h"

// The bytes of downloaded pictures shown large, kept across launches in the
// folder "bigImage" of the documents folder: one flat file per address, named
// by the SHA-1 of the address in hex with ".img", or by a name the caller
// gives (the picture zoomer names its files after the message). Nothing
// deletes them.
//
// Main thread only. A write that fails is logged and otherwise ignored.
class BigImageStore {
  public:
    static constexpr auto kFolderName = "bigImage";

    // The folder, created (not its parents) when it does not exist.
    static QString folderPath();
    static QString fileNameForURL(const QString& url);

    // The stored bytes under the name, or nothing.
    static std::optional<QByteArray> read(const QString& fileName);
    // Replaces the file atomically; false when the name is not a plain file
    // name or the write failed.
    static bool write(const QString& fileName, const QByteArray& bytes);

    // The bytes of the picture at the address: from the store, else fetched
    // through the image loader and stored first. A store hit completes at
    // once; a fetch completes as a task of the main queue.
    static void bytesForURL(const QString& url, ImageLoader::DataCompletion completion);
};
