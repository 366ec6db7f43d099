#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Session/MediaFetcher.h"

// The media of conversations kept as files under one root folder (the
// documents folder in the app):
//
//   image/<chat_id>.jpg     the thumbnail of a picture message (thumbnail_url)
//   image/<chat_id>.mp3     the media of a voice, burn voice or burn picture (content)
//   bigImage/<chat_id>.jpg  the full picture of a picture message (content)
//   bigImage/<sha1>.jpg     any other picture shown large, by its address
//   audio/<uid>.mp3         a member's voice greeting (its content address)
//
// A file that exists is used as it is; otherwise it is fetched once and
// written atomically. Nothing here deletes a file.
//
// Server ids never become paths as they stand: an id of 1 to 64 characters
// of [A-Za-z0-9_-] is the file name, any other non-empty id is replaced by the
// SHA-1 hex digest of its UTF-8 bytes, and every path is checked to stay in
// its folder. An empty id has no file. Only http and https addresses are
// fetched, and no body larger than kMaxBytes is written.
//
// Main thread only. Completions always run later, as tasks of the main
// queue, exactly once, with the file's path or none on any failure.
class MediaCache {
  public:
    enum class Slot { Thumbnail, Media, BigImage, Greeting };
    struct Entry {
        Slot slot = Slot::Media;
        QString id;
        QString url;
    };
    using Completion = std::function<void(std::optional<QString> path)>;

    static constexpr qint64 kMaxBytes = qint64(8) * 1024 * 1024;

    // root: the folder above image/, bigImage/ and audio/; an empty root is
    // the app's documents folder as it is at each call.
    explicit MediaCache(QString root = QString(), std::shared_ptr<MediaFetcher> fetcher =
                                                      std::make_shared<ApiMediaFetcher>());

    // The app's cache (documents folder, fetching through ApiSessionClient).
    static MediaCache& shared();

    static QString folderName(Slot slot);
    static QString extension(Slot slot);
    // The file name an id gets in a slot; none for an empty id.
    static std::optional<QString> fileName(const QString& id, Slot slot);

    // What a message of a fetched page caches into localPath: "image" its
    // thumbnail, "sound", "sound_burn" and "image_burn" their content under
    // the ".mp3" name; none for other types.
    static std::optional<Entry> entryFor(const ModeMessagesUserDialogue& message);
    // The full picture of a picture message, for bigImageLocalPath.
    static Entry bigImageEntryFor(const ModeMessagesUserDialogue& message);
    // A picture shown large that belongs to no message: kept under the
    // SHA-1 of its address.
    static Entry bigImageEntryForURL(const QString& url);
    static Entry greetingEntry(const QString& uid, const QString& url);

    // The checked path of an entry's file (existing or not); none for an
    // empty id.
    std::optional<QString> pathFor(Slot slot, const QString& id) const;
    // Makes sure the entry's file exists and hands on its path.
    void fill(const Entry& entry, Completion completion);

  private:
    QString rootPath() const;

    QString root_;
    std::shared_ptr<MediaFetcher> fetcher_;
};
