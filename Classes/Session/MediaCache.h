#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Session/MediaFetcher.h"

// The media of conversations kept as files under one root folder (the
// documents folder in the app):
//
//   image/<chat_id>.jpg     the thumbnail of a picture message (thumbnail_url)
//   image/<chat_id>.mp3     the media of a voice (content)
//   bigImage/<chat_id>.jpg  the full picture of a picture message (content)
//   bigImage/<sha1>.jpg     any other picture shown large, by its address
//   audio/<uid>.mp3         a member's voice greeting (its content address)
//
// A voice that burns after it is heard is kept apart, in a private temporary
// folder of this cache (owner-only, outside the data folders, removed with
// the cache): burn/<chat_id>.mp3, deleted by discard() once it is heard.
// The folder's name carries the process id ("velamor-burn-<pid>-XXXXXX"),
// so a start can remove the folders of copies that died without removing
// them (clearStaleBurnFolders).
// A picture that burns after viewing is never cached (the viewer holds it in
// memory only).
//
// A file that exists is used as it is; otherwise it is fetched once and
// written atomically. Only discard() deletes a file.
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
    enum class Slot { Thumbnail, Media, BigImage, Greeting, Burn };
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

    // Removes the burn folders in the temporary folder whose process is no
    // longer running; those of running copies (this one's included) stay.
    // Returns how many were removed.
    static int clearStaleBurnFolders();

    static QString folderName(Slot slot);
    static QString extension(Slot slot);
    // The file name an id gets in a slot; none for an empty id.
    static std::optional<QString> fileName(const QString& id, Slot slot);

    // What a message of a fetched page caches into localPath: "image" its
    // thumbnail, "sound" its content under the ".mp3" name, "sound_burn" its
    // content in the private burn folder; none for other types ("image_burn"
    // included).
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
    // Deletes the entry's file, if there is one.
    void discard(Slot slot, const QString& id);

  private:
    QString rootPath(Slot slot) const;

    QString root_;
    std::shared_ptr<MediaFetcher> fetcher_;
    mutable std::unique_ptr<QTemporaryDir> burnRoot_;  // made on first use
};
