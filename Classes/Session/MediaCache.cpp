/*
 * Caches media files on disk by slot and id. pathFor maps an entry to a file under its slot's
 * folder. fill hands back an existing file, or fetches the URL through the MediaFetcher, writes it
 * atomically and reports the path; discard removes the file. Burn media go to a per-process
 * temporary folder whose name carries the pid, and clearStaleBurnFolders removes such folders left
 * by processes that no longer run. Every completion from fill is posted to the main queue, whether
 * it carries a path or nothing.
 */
#include "Session/MediaCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include <signal.h>
#include <unistd.h>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Network/Util.h"
#include "Platform/Core/MainQueue.h"

namespace {

// Posting even when already on the main thread means the completion never runs inside fill's own
// call.
void finish(MediaCache::Completion completion, std::optional<QString> path) {
    platform::MainQueue::instance().post(
        [completion = std::move(completion), path = std::move(path)] {
            if (completion) {
                completion(path);
            }
        });
}

bool fetchable(const QString& url) {
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and renames it in on commit. A short write or a failed
    // commit therefore leaves no partial file at path for fill's isFile check to take as cached.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

constexpr auto kBurnFolderPrefix = "velamor-burn-";

// Whether a process of that id runs (one of another user counts as running).
bool processRuns(qint64 pid) {
    // kill with signal 0 only tests for existence: EPERM, meaning another user's process, counts
    // as running, and only ESRCH counts as gone. The upper bound keeps the cast to pid_t from
    // wrapping.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
           (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// The process id a burn folder's name carries ("velamor-burn-<digits>-<ASCII
// letters and digits>"); none for any other name. Read by hand: this runs at
// every start, and nothing else then needs the regular-expression engine.
std::optional<qint64> burnFolderOwner(QStringView name) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto letterOrDigit = [&](QChar c) {
        return digit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    const QLatin1StringView prefix(kBurnFolderPrefix);
    if (!name.startsWith(prefix)) {
        return std::nullopt;
    }
    const QStringView rest = name.mid(prefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    // Example: "velamor-burn-123-aB9x" leaves rest "123-aB9x" with the dash at 3, giving pid "123"
    // and tag "aB9x". "velamor-burn--x" (dash at 0) and "velamor-burn-123-" (nothing after the
    // dash) are refused.
    if (dash <= 0 || dash + 1 == rest.size()) {
        return std::nullopt;
    }
    const QStringView pid = rest.left(dash);
    const QStringView tag = rest.mid(dash + 1);
    if (!std::all_of(pid.begin(), pid.end(), digit) ||
        !std::all_of(tag.begin(), tag.end(), letterOrDigit)) {
        return std::nullopt;
    }
    return pid.toLongLong();  // 0, never a running process, when too long
}

}  // namespace

MediaCache::MediaCache(QString root, std::shared_ptr<MediaFetcher> fetcher)
    : root_(std::move(root)), fetcher_(std::move(fetcher)) {}

int MediaCache::clearStaleBurnFolders() {
    const QDir temp(QDir::tempPath());
    int removed = 0;
    // NoSymLinks keeps a link named like a burn folder from steering removeRecursively to its
    // target.
    const QStringList folders =
        temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& folder : folders) {
        const std::optional<qint64> owner = burnFolderOwner(folder);
        // Names of any other shape and folders of live processes, this process included, are kept.
        if (!owner || processRuns(*owner)) {
            continue;
        }
        if (QDir(temp.filePath(folder)).removeRecursively()) {
            ++removed;
        } else {
            qCWarning(lcApp).noquote() << "media cache: could not remove" << folder;
        }
    }
    return removed;
}

MediaCache& MediaCache::shared() {
    static MediaCache cache;
    return cache;
}

QString MediaCache::folderName(Slot slot) {
    switch (slot) {
        // Thumbnails and sound media share the image folder, but their extensions differ (.jpg and
        // .mp3), so the same chat id gives two different files.
        case Slot::Thumbnail:
        case Slot::Media:
            return QStringLiteral("image");
        case Slot::BigImage:
            return QStringLiteral("bigImage");
        case Slot::Greeting:
            return QStringLiteral("audio");
        case Slot::Burn:
            return QStringLiteral("burn");
    }
    return QStringLiteral("image");
}

QString MediaCache::extension(Slot slot) {
    // Only Thumbnail and BigImage get .jpg; Media, Greeting and Burn all get .mp3.
    return slot == Slot::Thumbnail || slot == Slot::BigImage ? QStringLiteral(".jpg")
                                                             : QStringLiteral(".mp3");
}

std::optional<QString> MediaCache::fileName(const QString& id, Slot slot) {
    if (id.isEmpty()) {
        return std::nullopt;
    }
    // Ids of 1 to 64 letters, digits, underscores or dashes are used as they are. Any other id,
    // such as one holding a slash or a dot, becomes the 40-character hex SHA-1 of its UTF-8, so
    // the name cannot step out of its folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    const QString stem =
        plain.match(id).hasMatch()
            ? id
            : QString::fromLatin1(
                  QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex());
    return stem + extension(slot);
}

std::optional<MediaCache::Entry> MediaCache::entryFor(const ModeMessagesUserDialogue& message) {
    switch (message.type()) {
        case MessageContentType::Image:
            // The thumbnail is keyed by the chat id and fetched from thumbnail_url. The full
            // picture is bigImageEntryFor, which uses another slot and folder.
            return Entry{Slot::Thumbnail, message.chat_id, message.thumbnail_url};
        case MessageContentType::Sound:
            return Entry{Slot::Media, message.chat_id, message.content};
        case MessageContentType::SoundBurn:
            return Entry{Slot::Burn, message.chat_id, message.content};
        default:
            return std::nullopt;
    }
}

MediaCache::Entry MediaCache::bigImageEntryFor(const ModeMessagesUserDialogue& message) {
    return Entry{Slot::BigImage, message.chat_id, message.content};
}

MediaCache::Entry MediaCache::bigImageEntryForURL(const QString& url) {
    // Keyed by the hex SHA-1 of the URL, so the same address always finds the same file.
    return Entry{Slot::BigImage,
                 QString::fromLatin1(
                     QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()),
                 url};
}

MediaCache::Entry MediaCache::greetingEntry(const QString& uid, const QString& url) {
    return Entry{Slot::Greeting, uid, url};
}

QString MediaCache::rootPath(Slot slot) const {
    if (slot == Slot::Burn) {
        // Created on the first burn request and kept for the cache's life. The pid in its name
        // lets clearStaleBurnFolders in a later run tell that it was abandoned.
        if (!burnRoot_) {
            burnRoot_ = std::make_unique<QTemporaryDir>(
                QDir(QDir::tempPath())
                    .filePath(
                        QStringLiteral("%1%2-XXXXXX")
                            .arg(QLatin1String(kBurnFolderPrefix), QString::number(::getpid()))));
            if (!burnRoot_->isValid()) {
                qCWarning(lcApp) << "media cache: no private folder for burn media";
            }
        }
        // A folder that could not be made gives an empty root, which pathFor turns into no path;
        // burnRoot_ is already set, so creation is not tried again.
        return burnRoot_->isValid() ? burnRoot_->path() : QString();
    }
    // An empty root_ falls back to the app's documents path.
    return root_.isEmpty() ? AppConfig::instance().documentsPath() : root_;
}

std::optional<QString> MediaCache::pathFor(Slot slot, const QString& id) const {
    const std::optional<QString> name = fileName(id, slot);
    const QString root = rootPath(slot);
    if (!name || root.isEmpty()) {
        return std::nullopt;
    }
    const QString folder = QDir::cleanPath(root + QLatin1Char('/') + folderName(slot));
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + *name);
    // The file's parent must be the slot folder itself, so a name that cleanPath resolved to
    // somewhere else is refused.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()) {
        return std::nullopt;
    }
    return path;
}

void MediaCache::fill(const Entry& entry, Completion completion) {
    const std::optional<QString> path = pathFor(entry.slot, entry.id);
    if (!path) {
        qCWarning(lcApp) << "media cache: no file for an empty id";
        finish(std::move(completion), std::nullopt);
        return;
    }
    // An existing file is taken as complete without any check, which rests on fill only ever
    // creating files through writeAtomically.
    if (QFileInfo(*path).isFile()) {
        finish(std::move(completion), path);
        return;
    }
    // Records give their media either as full addresses or as paths on the
    // service's own host ("/avatars/8.png").
    const QString url = entry.url.startsWith(u'/') && !entry.url.startsWith(QLatin1String("//"))
                            ? Util::getImagePath(entry.url)
                            : entry.url;
    // Example: "/avatars/8.png" goes through Util::getImagePath first, while "//cdn/x" is left as
    // it is and fails here for lack of a scheme.
    if (!fetchable(url)) {
        qCWarning(lcApp) << "media cache: refused to fetch a non-http address";
        finish(std::move(completion), std::nullopt);
        return;
    }
    // The slot folder is made only once a fetch is about to happen.
    if (!QDir().mkpath(QFileInfo(*path).absolutePath())) {
        finish(std::move(completion), std::nullopt);
        return;
    }
    // kMaxBytes caps the download. The callback takes ownership of path and completion, since fill
    // may have returned by the time it runs.
    fetcher_->fetch(url, kMaxBytes,
                    [path = *path,
                     completion = std::move(completion)](std::optional<QByteArray> bytes) mutable {
                        // A failed fetch or write reports nothing and leaves no file behind, so
                        // the next fill fetches again.
                        if (!bytes || !writeAtomically(path, *bytes)) {
                            finish(std::move(completion), std::nullopt);
                            return;
                        }
                        finish(std::move(completion), path);
                    });
}

void MediaCache::discard(Slot slot, const QString& id) {
    if (const std::optional<QString> path = pathFor(slot, id)) {
        // A failed removal, including a file that was never there, is ignored.
        QFile::remove(*path);
    }
}
