#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "Session/MediaCache.h"
#include "TestSupport.h"

namespace {

// A fetcher that answers from a table and counts what it was asked.
class TableFetcher : public MediaFetcher {
  public:
    // The size argument is ignored. Every URL is recorded before answering, even when failing, so
    // tests can count fetch attempts.
    void fetch(const QString& url, qint64, Completion completion) override {
        urls.append(url);
        // When failing is set, the completion gets nullopt, the same as a failed download.
        completion(failing ? std::nullopt : std::optional<QByteArray>(body));
    }
    QStringList urls;
    QByteArray body = QByteArrayLiteral("media bytes");
    bool failing = false;
};

class MediaCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // If the temporary directory could not be made, the test stops here instead of running
        // with a cache rooted nowhere.
        ASSERT_TRUE(root_.isValid());
        fetcher_ = std::make_shared<TableFetcher>();
        // The cache and the test share the fetcher, so a test can flip failing or read urls after
        // the cache was built.
        cache_ = std::make_unique<MediaCache>(root_.path(), fetcher_);
    }

    // Fills an entry and waits for its completion.
    std::optional<QString> fill(const MediaCache::Entry& entry) {
        // done and result are captured by reference and set only by the completion, which
        // waitUntil polls for.
        bool done = false;
        std::optional<QString> result;
        cache_->fill(entry, [&](std::optional<QString> path) {
            result = std::move(path);
            done = true;
        });
        // The completion must be deferred: if it had already run inside fill, done would be true
        // here.
        EXPECT_FALSE(done) << "completions run later, on the main queue";
        EXPECT_TRUE(testing_support::waitUntil([&] { return done; }));
        return result;
    }

    QStringList filesUnderRoot() const {
        QStringList files;
        // Walks every subfolder, listing files only, so empty folders left behind do not count as
        // stored data.
        QDirIterator it(root_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
        return files;
    }

    QTemporaryDir root_;
    std::shared_ptr<TableFetcher> fetcher_;
    std::unique_ptr<MediaCache> cache_;
};

// The content and thumbnail URLs differ so that tests can tell which one an entry fetches from.
// chat_id c42 becomes the file id.
ModeMessagesUserDialogue message(const char* type) {
    ModeMessagesUserDialogue m;
    m.chat_id = QStringLiteral("c42");
    m.content_type = QString::fromUtf8(type);
    m.content = QStringLiteral("http://media.example/content");
    m.thumbnail_url = QStringLiteral("http://media.example/thumb");
    return m;
}

}  // namespace

// An image is fetched from the thumbnail into image/c42.jpg, and a sound from the content URL into
// the same image folder as c42.mp3. A burn sound gets a path outside the root, and the other types
// get no entry at all.
TEST_F(MediaCacheTest, EachContentTypeHasItsFolderExtensionAndAddress) {
    struct Case {
        const char* type;
        bool cached;
        QString relativePath;
        QString url;
    } cases[] = {
        {"image", true, "image/c42.jpg", "http://media.example/thumb"},
        {"sound", true, "image/c42.mp3", "http://media.example/content"},
        {"sound_burn", true, "", "http://media.example/content"},  // the private folder
        {"image_burn", false, {}, {}},
        {"text", false, {}, {}},
        {"gift", false, {}, {}},
        {"video", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto entry = MediaCache::entryFor(message(c.type));
        // ASSERT stops this case before the entry is used when the expectation on whether it is
        // cached fails.
        ASSERT_EQ(entry.has_value(), c.cached);
        if (!entry) {
            continue;
        }
        EXPECT_EQ(entry->url, c.url);
        // An empty relativePath marks the burn case; the uncached cases with empty paths have
        // already continued above.
        if (c.relativePath.isEmpty()) {
            const auto path = cache_->pathFor(entry->slot, entry->id);
            ASSERT_TRUE(path);
            EXPECT_FALSE(path->startsWith(root_.path()));
            // The burn path lies outside the root but still ends in a burn folder holding the id
            // with .mp3.
            EXPECT_TRUE(path->endsWith(QStringLiteral("/burn/c42.mp3")));
            continue;
        }
        EXPECT_EQ(cache_->pathFor(entry->slot, entry->id), root_.filePath(c.relativePath));
    }
    // The big image entry of an image message uses the full content URL and stores into bigImage
    // instead of image.
    const auto big = MediaCache::bigImageEntryFor(message("image"));
    EXPECT_EQ(big.url, QStringLiteral("http://media.example/content"));
    EXPECT_EQ(cache_->pathFor(big.slot, big.id), root_.filePath("bigImage/c42.jpg"));
    // A greeting is keyed by the id it is given, not by a message, and lands in audio as id.mp3.
    const auto greeting = MediaCache::greetingEntry("1001", "http://media.example/ring");
    EXPECT_EQ(cache_->pathFor(greeting.slot, greeting.id), root_.filePath("audio/1001.mp3"));
}

TEST_F(MediaCacheTest, AMissingFileIsFetchedOnceAndThenReadFromDisk) {
    const auto entry = *MediaCache::entryFor(message("sound"));
    const auto first = fill(entry);
    ASSERT_TRUE(first.has_value());
    QFile file(*first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("media bytes"));
    EXPECT_EQ(fetcher_->urls, QStringList{"http://media.example/content"});

    // The second fill returns the same path, and the URL count stays at 1 because the file already
    // exists.
    EXPECT_EQ(fill(entry), first);
    EXPECT_EQ(fetcher_->urls.size(), 1) << "an existing file means no fetch";
}

TEST_F(MediaCacheTest, ABurnVoiceLivesInAPrivateFolderUntilItIsDiscarded) {
    const auto entry = *MediaCache::entryFor(message("sound_burn"));
    const auto path = fill(entry);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(QFile::exists(*path));
    // The burn file is written outside the cache root, so nothing shows up under it.
    EXPECT_TRUE(filesUnderRoot().isEmpty()) << "nothing in the data folder";
    for (const QString& folder : {testing_support::documentsDir(), testing_support::dataDir(),
                                  testing_support::cachesDir()}) {
        EXPECT_FALSE(path->startsWith(folder));
    }
    // The folder one level above the file's own folder. The check that follows requires its group
    // and other read bits to be clear.
    const QFileInfo folder(QFileInfo(*path).absolutePath() + QStringLiteral("/.."));
    EXPECT_EQ(QFile::permissions(folder.canonicalFilePath()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
    // Discarding the entry deletes its file.
    cache_->discard(entry.slot, entry.id);
    EXPECT_FALSE(QFile::exists(*path));
}

// The burn folder of a copy that died without removing it goes at the next
// start; that of a running copy (this one) stays, and so does a folder
// whose name gives no process.
TEST_F(MediaCacheTest, TheBurnFoldersOfCopiesThatDiedAreCleared) {
    const auto entry = *MediaCache::entryFor(message("sound_burn"));
    const auto path = fill(entry);
    ASSERT_TRUE(path.has_value());
    // The grandparent of the file is this process's burn folder; its name must start with the burn
    // prefix followed by this process id and a hyphen.
    const QString own = QFileInfo(QFileInfo(*path).absolutePath()).absolutePath();
    EXPECT_TRUE(
        QFileInfo(own).fileName().startsWith(QStringLiteral("velamor-burn-%1-").arg(::getpid())));

    // The child exits at once and is reaped by waitpid, so its pid names a process that is no
    // longer running.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QDir temp(QDir::tempPath());
    // A folder in the burn form whose pid is the dead child's; it is the one expected to be
    // removed.
    const QString dead = temp.filePath(QStringLiteral("velamor-burn-%1-Ab12Cd").arg(child));
    // Names that give no process, or not in the burn folders' form.
    QStringList kept;
    // Each form lacks the pid or the suffix, or adds a character such as a dot, an x after the pid
    // or a newline, so none may be taken for a dead copy's folder.
    for (const char* form :
         {"velamor-burn-Ab12Cd", "velamor-burn-%1-", "velamor-burn-%1-Ab.12", "velamor-burn--Ab12",
          "velamor-burn-%1x-Ab12", "velamor-burn-%1", "velamor-burn-%1-Ab12\n"}) {
        // Only %1 is replaced with the child's pid; the rest of each name is kept as written.
        kept << temp.filePath(
            QString::fromLatin1(form).replace(QStringLiteral("%1"), QString::number(child)));
    }
    for (const QString& folder : kept + QStringList{dead}) {
        // Every folder gets a burn subfolder with a file in it, so the clearing must handle
        // folders that are not empty.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/burn")));
        QFile voice(folder + QStringLiteral("/burn/c1.mp3"));
        ASSERT_TRUE(voice.open(QIODevice::WriteOnly));
    }

    // Only a lower bound is checked, since the shared temp directory can hold burn folders left
    // from other runs.
    EXPECT_GE(MediaCache::clearStaleBurnFolders(), 1);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(*path));
    for (const QString& folder : kept) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(QFileInfo::exists(folder));
        // The kept folders were made in the shared temp directory, so the test removes them
        // itself.
        QDir(folder).removeRecursively();
    }
}

TEST_F(MediaCacheTest, AFailedFetchOrWriteLeavesThePathUnsetAndNoFile) {
    fetcher_->failing = true;
    // A failed fetch gives no path and leaves no partial file under the root.
    EXPECT_FALSE(fill(*MediaCache::entryFor(message("image"))).has_value());
    EXPECT_TRUE(filesUnderRoot().isEmpty());

    fetcher_->failing = false;
    // A folder where the file should be: the write fails.
    ASSERT_TRUE(QDir().mkpath(root_.filePath("bigImage/c42.jpg")));
    EXPECT_FALSE(fill(MediaCache::bigImageEntryFor(message("image"))).has_value());
    EXPECT_TRUE(filesUnderRoot().isEmpty());
}

// Ids with slashes, parent references, absolute paths, great length or an embedded NUL are still
// stored, but always directly in audio under a 40-hex-digit name with .mp3. Null and empty ids are
// refused.
TEST_F(MediaCacheTest, HostileIdsWriteNothingOutsideTheirFolder) {
    struct Case {
        QString id;
        bool stored;
    } cases[] = {
        {QStringLiteral("../a"), true},
        {QStringLiteral("a/b"), true},
        {QStringLiteral("/etc/passwd"), true},
        {QStringLiteral(".."), true},
        {QString(200, QLatin1Char('x')), true},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true},
        {QString(), false},
        {QStringLiteral(""), false},
    };
    const QString folder = root_.filePath("audio");
    for (const Case& c : cases) {
        // The id is percent-encoded for the trace, so NUL and slashes print readably.
        SCOPED_TRACE(c.id.toUtf8().toPercentEncoding().constData());
        const auto path = fill(MediaCache::greetingEntry(c.id, "https://media.example/ring"));
        ASSERT_EQ(path.has_value(), c.stored);
        if (path) {
            EXPECT_EQ(QFileInfo(*path).absolutePath(), folder);
            EXPECT_TRUE(
                QFileInfo(*path).fileName().contains(QRegularExpression("^[0-9a-f]{40}\\.mp3$")));
        }
    }
    // Every file written by any case sits directly in the audio folder.
    for (const QString& file : filesUnderRoot()) {
        EXPECT_EQ(QFileInfo(file).absolutePath(), folder) << file.toStdString();
    }
    // An id of letters, digits, underscore and hyphen is kept as it is, with .mp3 added, for
    // Slot::Media.
    EXPECT_EQ(MediaCache::fileName(QStringLiteral("Ab_9-z"), MediaCache::Slot::Media),
              QStringLiteral("Ab_9-z.mp3"));
}

// Schemes other than http and https, an empty string, a URL with no host, and one with no scheme
// all fail before the fetcher is called.
TEST_F(MediaCacheTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://media.example/a", "data:,abc",
                            "javascript:alert(1)", "", "http://", "media.example/a"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(fill(MediaCache::greetingEntry("9", QString::fromUtf8(url))).has_value());
    }
    // None of the refused addresses reached the fetcher.
    EXPECT_TRUE(fetcher_->urls.isEmpty());
    // The scheme check ignores case: an upper-case HTTPS address is fetched.
    EXPECT_TRUE(fill(MediaCache::greetingEntry("9", "HTTPS://media.example/a")).has_value());
}

class MediaCacheServiceTest : public ServiceTest {};

TEST_F(MediaCacheServiceTest, TheAppsCacheFetchesThroughTheHttpClientIntoTheDocumentsFolder) {
    const QByteArray mp3 = QByteArray(3000, '\x55');
    service().answer("GET", "/media/r1.mp3", standin::Reply::text(mp3, "audio/mpeg"));
    // The body is one byte over kMaxBytes, to test the size limit.
    service().answer(
        "GET", "/media/huge.mp3",
        standin::Reply::text(QByteArray(MediaCache::kMaxBytes + 1, 'x'), "audio/mpeg"));
    service().answer("GET", "/media/missing.mp3", standin::Reply::json("{}", 404));

    // Uses the application's shared cache instead of the fixture's cache, and waits with a longer
    // limit, since a real HTTP round trip is involved.
    auto fillShared = [](const MediaCache::Entry& entry) {
        bool done = false;
        std::optional<QString> result;
        MediaCache::shared().fill(entry, [&](std::optional<QString> path) {
            result = std::move(path);
            done = true;
        });
        EXPECT_TRUE(testing_support::waitUntil([&] { return done; }, 10000));
        return result;
    };
    const QString base = service().baseUrl();
    const auto path = fillShared(MediaCache::greetingEntry("77", base + "/media/r1.mp3"));
    ASSERT_TRUE(path.has_value());
    // The shared cache stores greetings under the documents folder's audio subfolder.
    EXPECT_EQ(*path, testing_support::documentsDir() + "/audio/77.mp3");
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), mp3);

    EXPECT_EQ(fillShared(MediaCache::greetingEntry("77", base + "/media/r1.mp3")), path);
    // The second fill of 77 found the file on disk, so the service saw one request only.
    EXPECT_EQ(service().requestCount(), 1);

    // A path on the service's own host is fetched from the service.
    service().answer("GET", "/media/r2.mp3", standin::Reply::text(mp3, "audio/mpeg"));
    // A path with no scheme or host is resolved against the service's base URL, which makes the
    // second request.
    EXPECT_EQ(fillShared(MediaCache::greetingEntry("76", "/media/r2.mp3")),
              testing_support::documentsDir() + "/audio/76.mp3");
    EXPECT_EQ(service().requestCount(), 2);

    // An oversized body and a 404 both give no path, and neither leaves a file behind.
    EXPECT_FALSE(fillShared(MediaCache::greetingEntry("78", base + "/media/huge.mp3")));
    EXPECT_FALSE(fillShared(MediaCache::greetingEntry("79", base + "/media/missing.mp3")));
    EXPECT_FALSE(QFileInfo::exists(testing_support::documentsDir() + "/audio/78.mp3"));
    EXPECT_FALSE(QFileInfo::exists(testing_support::documentsDir() + "/audio/79.mp3"));
}
