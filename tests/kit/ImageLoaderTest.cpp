/*
 * Exercises the picture cache, the loader and the views that show loaded pictures against a local
 * HTTP service that gives canned replies, optionally after a delay. Helpers build solid-colour
 * pictures in a chosen format and judge a shown picture by its centre pixel. The fixture gives
 * each test a ring progress view with a grey placeholder and counts its finish callbacks. It
 * clears the memory cache and the session header state before and after each test, so a hit from
 * one test never carries into the next. Tests either drive a view and wait for its callback, or
 * call the loader directly with options and wait for its result.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include "Core/AppConfig.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/ViewController.h"
#include "Session/MediaCache.h"
#include "TestSupport.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "UIExtensions/ImageCache/RingImageCache.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIView/RingProgressImageView.h"

using standin::Reply;
using testing_support::waitUntil;

namespace {

// Encodes a side × side square of one colour in the given Qt format name. Quality 100 keeps JPEG
// close to the colour. The size-limit test relies on the same arguments giving the same bytes as
// the served reply.
QByteArray encoded(const QColor& colour, const char* format, int side = 24, int quality = 100) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The content type is image/ plus the lower-cased format, so PNG gives image/png and JPEG gives
// image/jpeg; delayMs holds the answer back by that many milliseconds.
Reply picture(const QColor& colour, const char* format, int delayMs = 0) {
    Reply reply = Reply::text(encoded(colour, format),
                              QStringLiteral("image/") + QString::fromLatin1(format).toLower());
    reply.delayMs = delayMs;
    return reply;
}

// Samples only the centre pixel and lets each channel differ by less than 24, which absorbs JPEG
// loss and scaling; a null image never matches.
bool looksLike(const platform::Image& image, const QColor& colour) {
    if (image.isNull()) {
        return false;
    }
    const QColor c =
        image.bitmap().pixelColor(image.bitmap().width() / 2, image.bitmap().height() / 2);
    return std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24 &&
           std::abs(c.blue() - colour.blue()) < 24;
}

class ImageLoaderTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Emptied so that a picture decoded in an earlier test cannot turn a fetch here into a
        // memory hit.
        RingImageCache::clearMemory();
        ApiSessionClient::sharedClient().clearHeaders();
        // The fixed id lets SessionHeadersGoToTheApiHostOnly check which host receives it in
        // x-sid.
        ApiSessionClient::setSessionIdProvider([] { return QStringLiteral("secret-sid"); });
        view = platform::View::make<RingProgressImageView>(QRectF(0, 0, 80, 80));
        view->setPlaceholderImage(placeholder);
        // Every completion, failed or not, bumps finished; show and the race tests wait on this
        // counter rather than on the picture.
        view->onLoadFinished = [this](const std::optional<ApiError>& error) {
            ++finished;
            lastError = error;
        };
    }
    void TearDown() override {
        // Cleared so the provider set in SetUp does not outlive the test.
        ApiSessionClient::setSessionIdProvider(nullptr);
        RingImageCache::clearMemory();
        ServiceTest::TearDown();
    }

    QString url(const QString& path) { return service().baseUrl() + path; }
    // Loads and waits for the view's answer.
    void show(const QString& address) {
        // Comparing with the count taken before the call lets show be used many times on one view.
        // A failed ASSERT ends only this helper, so the caller goes on with whatever the view
        // holds.
        const int before = finished;
        view->setImageURL(address);
        ASSERT_TRUE(waitUntil([&] { return finished > before; })) << address.toStdString();
    }
    // The picture on screen belongs to the inner container image view, so checks read it there.
    const platform::Image& shown() { return view->containerImageView().image(); }

    platform::Image placeholder = platform::Image::filled(Qt::gray, QSizeF(8, 8));
    std::shared_ptr<RingProgressImageView> view;
    int finished = 0;
    std::optional<ApiError> lastError;
};

// Only addresses ending in lowercase .png, .jpg or .jpeg, with no query or fragment, get a file
// name. Capitals, other extensions, no extension, a query or a fragment give no name, and setImage
// then stores nothing. Dot segments, encoded slashes or a 5000-character path still get a hashed
// name, so every file lands in the cache folder.
TEST(RingImageCacheTest, NamesOnlyPlainPictureAddressesAndKeepsEveryFileInsideTheFolder) {
    struct Case {
        QString url;
        bool cached;
        QString extension;
    } cases[] = {
        {QStringLiteral("http://h/a/b.png"), true, QStringLiteral("png")},
        {QStringLiteral("http://h/a/b.jpg"), true, QStringLiteral("jpg")},
        {QStringLiteral("http://h/a/b.jpeg"), true, QStringLiteral("jpeg")},
        {QStringLiteral("http://h/a/b.PNG"), false, {}},
        {QStringLiteral("http://h/a/b.Jpg"), false, {}},
        {QStringLiteral("http://h/a/b.gif"), false, {}},
        {QStringLiteral("http://h/a/b"), false, {}},
        {QStringLiteral("http://h/a/b.png?size=big"), false, {}},
        {QStringLiteral("http://h/a?x=1&f=b.png"), false, {}},
        {QStringLiteral("http://h/a/b.png#top"), false, {}},
        {QStringLiteral("http://h/../../etc/passwd.png"), true, QStringLiteral("png")},
        {QStringLiteral("http://h/a/..%2f..%2fx.png"), true, QStringLiteral("png")},
        {QStringLiteral("/../../outside.jpg"), true, QStringLiteral("jpg")},
        {QStringLiteral("http://h/") + QString(5000, QLatin1Char('a')) + QStringLiteral(".png"),
         true, QStringLiteral("png")},
    };
    RingImageCache cache;
    ASSERT_TRUE(QFileInfo(cache.cachePath()).isDir());
    EXPECT_EQ(QFileInfo(cache.cachePath()).fileName(), QStringLiteral("halo.imagecache.tg"));
    const auto image = platform::Image::filled(Qt::red, QSizeF(4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.left(80).toStdString());
        const std::optional<QString> name = RingImageCache::fileNameForURL(c.url);
        ASSERT_EQ(name.has_value(), c.cached);
        // Called for the unnamed cases too, to prove that nothing retrievable is stored for them.
        cache.setImage(image, c.url);
        if (!c.cached) {
            EXPECT_TRUE(cache.getImageForURL(c.url).isNull());
            continue;
        }
        // 40 hex digits of SHA-1 and the extension: no separator, no dots
        // but the one, the same name on every launch.
        EXPECT_TRUE(name->contains(QRegularExpression(QStringLiteral("^[0-9a-f]{40}\\.") +
                                                      c.extension + QLatin1Char('$'))));
        // A second call must give the same name, because finding the file after a relaunch depends
        // on it.
        EXPECT_EQ(RingImageCache::fileNameForURL(c.url), name);
        EXPECT_TRUE(QFileInfo::exists(QDir(cache.cachePath()).filePath(*name)));
        // Dropping memory forces the next get to read the file, which proves the file itself holds
        // the picture.
        RingImageCache::clearMemory();
        EXPECT_FALSE(cache.getImageForURL(c.url).isNull());
    }
    // Nothing was written anywhere but in the cache folder.
    const QStringList outside =
        QDir(testing_support::cachesDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // After the dot-segment cases, the caches directory must hold only the cache folder; any other
    // entry means a name left it.
    EXPECT_EQ(outside, QStringList{QStringLiteral("halo.imagecache.tg")});
}

// A file written under fileNameForURL in another folder is found only after that folder is passed
// to addReadOnlyFolder. clearMemory at the end drops the decoded copy.
TEST(RingImageCacheTest, FindsPicturesInReadOnlyFoldersByTheSameName) {
    QTemporaryDir bundled;
    const QString address = QStringLiteral("http://h/avatars/bundled.png");
    QFile file(QDir(bundled.path()).filePath(*RingImageCache::fileNameForURL(address)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded(Qt::green, "PNG"));
    file.close();
    RingImageCache cache;
    EXPECT_TRUE(cache.getImageForURL(address).isNull());
    RingImageCache::addReadOnlyFolder(bundled.path());
    EXPECT_TRUE(looksLike(cache.getImageForURL(address), Qt::green));
    RingImageCache::clearMemory();
}

// Two requests and two files: each address is fetched once and written to the cache folder under
// its own name.
TEST_F(ImageLoaderTest, PngAndJpegAnswersBothShowAndAreCached) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/1.png"),
                     picture(Qt::blue, "PNG"));
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/2.jpg"),
                     picture(Qt::red, "JPEG"));
    show(url(QStringLiteral("/avatars/1.png")));
    EXPECT_FALSE(lastError.has_value());
    EXPECT_TRUE(looksLike(shown(), Qt::blue));
    show(url(QStringLiteral("/avatars/2.jpg")));
    EXPECT_FALSE(lastError.has_value());
    EXPECT_TRUE(looksLike(shown(), Qt::red));
    EXPECT_EQ(service().requestCount(), 2);
    EXPECT_EQ(QDir(view->cache().cachePath()).entryList(QDir::Files).size(), 2);
}

TEST_F(ImageLoaderTest, CacheHitShowsAtOnceWithoutAnimationOrRequest) {
    RingImageCache cache;
    const QString address = url(QStringLiteral("/avatars/7.png"));
    cache.setImage(platform::Image::filled(Qt::green, QSizeF(10, 10)), address);
    RingImageCache::clearMemory();  // from the file, as after a launch

    // The file is decoded on the pool; then the picture is in memory, and a
    // second view's hit completes inside setImageURL.
    view->setImageURL(address);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    auto second = platform::View::make<RingProgressImageView>(QRectF(0, 0, 80, 80));
    bool secondShown = false;
    second->onLoadFinished = [&](const std::optional<ApiError>&) { secondShown = true; };
    second->setImageURL(address);
    // Checked right after setImageURL with no waiting, because a memory hit must report
    // synchronously.
    EXPECT_TRUE(secondShown);
    EXPECT_TRUE(looksLike(second->containerImageView().image(), Qt::green));
    EXPECT_TRUE(looksLike(shown(), Qt::green));
    // A hit shows without the pop-in: no running animations, an identity transform, full alpha,
    // and a white ring with nothing stroked.
    EXPECT_FALSE(view->containerImageView().hasAnimations());
    EXPECT_FALSE(view->progressContainer().hasAnimations());
    EXPECT_EQ(view->containerImageView().transform(), QTransform());
    EXPECT_DOUBLE_EQ(view->containerImageView().alpha(), 1.0);
    EXPECT_EQ(view->progressLayer().strokeColor(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(view->progressLayer().strokeEnd(), 0.0);
    // The spin gives any stray request time to arrive before the count is checked.
    testing_support::spin(50);
    EXPECT_EQ(service().requestCount(), 0);
}

// A picture beyond what the memory cache keeps is read from its file on
// every hit: decoded on the pool each time, never on the main thread.
TEST_F(ImageLoaderTest, HitsOfABigPictureAreDecodedOffTheMainThread) {
    RingImageCache cache;
    const QString address = url(QStringLiteral("/photos/big.png"));
    const QSize side(3000, 3000);
    // 3000 × 3000 pixels at 4 bytes each is 36,000,000 bytes, which this assertion requires to
    // exceed the memory budget, so each round has to read the file.
    ASSERT_GT(qint64(side.width()) * side.height() * 4, RingImageCache::kMemoryBudgetBytes);
    QFile file(QDir(cache.cachePath()).filePath(*RingImageCache::fileNameForURL(address)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_support::solidPng(side, Qt::green));
    file.close();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The main-thread pixel counter is sampled each round. Its growth must stay below the
        // picture's 9,000,000 pixels, so decoding the whole picture on the main thread fails the
        // round.
        const qint64 onMain = platform::ImageDecoding::pixelsDecodedOnMainThread();
        show(address);
        EXPECT_FALSE(lastError.has_value());
        EXPECT_EQ(shown().bitmap().size(), side);
        EXPECT_LT(platform::ImageDecoding::pixelsDecodedOnMainThread() - onMain,
                  qint64(side.width()) * side.height());
    }
    // No request at all, since the file was written straight into the cache folder.
    EXPECT_EQ(service().requestCount(), 0);
}

// The cache keeps a fetched picture's own bytes when they already are of
// the file's format (nothing is encoded again), and encodes the others, on
// the pool.
TEST_F(ImageLoaderTest, AFetchedPictureIsKeptAsItsOwnBytesWhenItsFormatFits) {
    struct Case {
        const char* name;
        QString path;
        QByteArray bytes;
        bool kept;
    } cases[] = {
        {"a JPEG at a .jpg address", QStringLiteral("/photos/a.jpg"),
         encoded(Qt::red, "JPEG", 64, 40), true},
        {"a PNG at a .jpg address", QStringLiteral("/photos/b.jpg"), encoded(Qt::red, "PNG", 64),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both answers claim image/jpeg, so only the real format of the bytes decides whether they
        // are kept.
        service().answer(QStringLiteral("GET"), c.path,
                         Reply::text(c.bytes, QStringLiteral("image/jpeg")));
        show(url(c.path));
        EXPECT_TRUE(looksLike(shown(), Qt::red));
        QFile file(
            QDir(view->cache().cachePath()).filePath(*RingImageCache::fileNameForURL(url(c.path))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        // The kept bytes equal the answer only for the real JPEG; the PNG is encoded again. Either
        // way the file starts with the JPEG start-of-image marker FF D8.
        EXPECT_EQ(kept == c.bytes, c.kept);
        EXPECT_TRUE(kept.startsWith("\xFF\xD8"));
    }
}

TEST_F(ImageLoaderTest, FailedOrNonPictureAnswersLeaveThePlaceholderAndCacheNothing) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"not found", Reply::json("{\"error\":-1}", 404)},
        {"html", Reply::text("<html>nope</html>", QStringLiteral("text/html"))},
        {"truncated png",
         Reply::text(encoded(Qt::blue, "PNG").left(20), QStringLiteral("image/png"))},
        {"empty", Reply::text(QByteArray(), QStringLiteral("image/png"))},
        {"dropped", Reply::dropped()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own path, so no case can be answered from another case's cache.
        const QString path = QStringLiteral("/avatars/bad%1.png").arg(n++);
        service().answer(QStringLiteral("GET"), path, c.reply);
        show(url(path));
        EXPECT_TRUE(lastError.has_value());
        // Equal cacheKey means the very placeholder bitmap is still shown, not a look-alike.
        EXPECT_EQ(shown().bitmap().cacheKey(), placeholder.bitmap().cacheKey());
        EXPECT_TRUE(RingImageCache().getImageForURL(url(path)).isNull());
    }
}

// Other schemes and the empty address fail at once with an error and the placeholder, and no
// request reaches the service.
TEST_F(ImageLoaderTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const QString& address :
         {QStringLiteral("file:///etc/passwd.png"), QStringLiteral("ftp://127.0.0.1/a.png"),
          QStringLiteral("data:image/png;base64,AAAA"), QString()}) {
        SCOPED_TRACE(address.toStdString());
        show(address);
        EXPECT_TRUE(lastError.has_value());
        EXPECT_EQ(shown().bitmap().cacheKey(), placeholder.bitmap().cacheKey());
    }
    EXPECT_EQ(service().requestCount(), 0);
}

TEST_F(ImageLoaderTest, AnswersAboveTheSizeLimitFail) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/big.png"), picture(Qt::blue, "PNG"));
    // This is the exact body length of the served reply. The limit is inclusive: size − 1 fails
    // and size succeeds.
    const qint64 size = encoded(Qt::blue, "PNG").size();
    struct Case {
        qint64 limit;
        bool ok;
    } cases[] = {{size - 1, false}, {size, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::optional<ImageLoader::Result> result;
        ImageLoader::Options options;
        // The cache is off so the second case fetches again instead of reusing the first result.
        options.useCache = false;
        options.maxBytes = c.limit;
        ImageLoader::load(url(QStringLiteral("/big.png")), options,
                          [&](ImageLoader::Result r) { result = std::move(r); });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(!result->error.has_value(), c.ok);
        EXPECT_EQ(!result->image.isNull(), c.ok);
    }
}

// Headers in Options go with that one load only. A value holding CR LF makes the load fail before
// any request is sent. The last uncached load, which has no headers, checks that none linger.
TEST_F(ImageLoaderTest, HeadersOfOneLoadGoWithItAloneAndLineBreaksAreRefused) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/h.png"), picture(Qt::red, "PNG"));
    struct Case {
        const char* name;
        QByteArray value;
        bool sent;
    } cases[] = {{"plain", "REVUVER", true}, {"line break", "A\r\nX-Injected: 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so requests() holds only this case's traffic.
        service().clearRequests();
        std::optional<ImageLoader::Result> result;
        ImageLoader::Options options;
        options.useCache = false;
        options.headers = {{"REVUVER", c.value}};
        ImageLoader::load(url(QStringLiteral("/h.png")), options,
                          [&](ImageLoader::Result r) { result = std::move(r); });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(!result->error.has_value(), c.sent);
        ASSERT_EQ(service().requests().size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(service().requests().first().header(QStringLiteral("revuver")), "REVUVER");
        }
    }
    std::optional<ImageLoader::Result> plain;
    service().clearRequests();
    ImageLoader::Options uncached;
    uncached.useCache = false;
    ImageLoader::load(url(QStringLiteral("/h.png")), uncached,
                      [&](ImageLoader::Result r) { plain = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return plain.has_value(); }));
    ASSERT_EQ(service().requests().size(), 1);
    EXPECT_FALSE(service().requests().first().hasHeader(QStringLiteral("revuver")));
}

// With one slot, q1 starts at once while q2, q3 and q4 wait. The waiting load added last starts
// first, so q4 runs before q2. q3's target is cancelled, so it is never fetched; it still counts
// in waiting() right after, giving 3, and done reaches 3, not 4.
TEST_F(ImageLoaderTest, AQueueStartsTheNewestWaitingLoadFirstAndDropsUnwantedOnes) {
    for (const char* path : {"/q1.png", "/q2.png", "/q3.png", "/q4.png"}) {
        // The 150 ms delay keeps q1 running while the others queue.
        service().answer(QStringLiteral("GET"), QLatin1String(path),
                         picture(Qt::green, "PNG", 150));
    }
    auto queue = ImageLoadQueue::make(1);
    ImageLoader::Options options;
    options.useCache = false;
    options.queue = queue;
    int done = 0;
    const auto count = [&done](const ImageLoader::Result&) { ++done; };
    ImageLoader::load(url(QStringLiteral("/q1.png")), options, count);
    ImageLoader::load(url(QStringLiteral("/q2.png")), options, count);
    ImageLoadTarget superseded;
    superseded.load(url(QStringLiteral("/q3.png")), options, count);
    superseded.cancel();
    ImageLoader::load(url(QStringLiteral("/q4.png")), options, count);
    EXPECT_EQ(queue->running(), 1);
    EXPECT_EQ(queue->waiting(), 3);
    // Also waits for running() to reach 0, so the request list is complete.
    ASSERT_TRUE(waitUntil([&] { return done == 3 && queue->running() == 0; }));
    QStringList order;
    for (const auto& request : service().requests()) {
        order << request.path;
    }
    EXPECT_EQ(order, (QStringList{"/q1.png", "/q4.png", "/q2.png"}));
}

// Whichever answer arrives first, the view ends on the second address. In the first case the
// earlier load's answer comes 650 ms after the second one; in the other it comes 350 ms before.
TEST_F(ImageLoaderTest, TheLastAddressAskedForWinsWhateverOrderTheAnswersComeIn) {
    struct Case {
        const char* name;
        int firstDelayMs;
        int secondDelayMs;
    } cases[] = {{"earlier answer slower", 700, 50}, {"earlier answer faster", 50, 400}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = QStringLiteral("/avatars/first%1.png").arg(n);
        const QString second = QStringLiteral("/avatars/second%1.png").arg(n++);
        service().answer(QStringLiteral("GET"), first, picture(Qt::red, "PNG", c.firstDelayMs));
        service().answer(QStringLiteral("GET"), second, picture(Qt::blue, "PNG", c.secondDelayMs));
        const int before = finished;
        view->setImageURL(url(first));
        view->setImageURL(url(second));
        ASSERT_TRUE(waitUntil([&] { return finished > before; }));
        // Spins past the slower answer plus 200 ms (900 ms in the first case), so a late answer
        // would have had time to report.
        testing_support::spin(std::max(c.firstDelayMs, c.secondDelayMs) + 200);
        EXPECT_EQ(finished, before + 1);  // the superseded load never reports
        EXPECT_TRUE(looksLike(shown(), Qt::blue));
        EXPECT_EQ(view->imageURL(), url(second));
    }
}

TEST_F(ImageLoaderTest, SessionHeadersGoToTheApiHostOnly) {
    // A second service on its own base URL acts as a different host, built with the same
    // configured signature salt.
    standin::StandinService other(AppConfig::instance().signatureSalt());
    ASSERT_TRUE(other.start());
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/own.png"),
                     picture(Qt::blue, "PNG"));
    other.answer(QStringLiteral("GET"), QStringLiteral("/avatars/cdn.png"),
                 picture(Qt::red, "PNG"));

    show(url(QStringLiteral("/avatars/own.png")));
    EXPECT_EQ(service().lastRequest().header(QStringLiteral("x-sid")),
              QStringLiteral("secret-sid"));
    show(other.baseUrl() + QStringLiteral("/avatars/cdn.png"));
    EXPECT_TRUE(looksLike(shown(), Qt::red));
    ASSERT_EQ(other.requestCount(), 1);
    // None of the session headers may reach the other host.
    for (const char* name : {"x-sid", "x-name", "x-uuid"}) {
        EXPECT_FALSE(other.lastRequest().hasHeader(QLatin1String(name))) << name;
    }
    other.stop();
}

TEST_F(ImageLoaderTest, ProgressFillsTheRingAndAGoneViewIsNeverCalled) {
    // After a complete load the ring reads progress 1.0 and its background stroke starts at 1.0.
    QByteArray big = encoded(Qt::blue, "PNG", 600);
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/big.png"),
                     Reply::text(big, QStringLiteral("image/png")));
    show(url(QStringLiteral("/avatars/big.png")));
    EXPECT_DOUBLE_EQ(view->progress(), 1.0);
    EXPECT_DOUBLE_EQ(view->backgroundLayer().strokeStart(), 1.0);

    // A view dropped while its picture is on the way.
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/late.png"),
                     picture(Qt::red, "PNG", 200));
    int calls = 0;
    {
        // This scope is the only owner, so the view is destroyed while its 200 ms answer is
        // pending; calls must stay 0 after 500 ms.
        auto doomed = platform::View::make<RingProgressImageView>(QRectF(0, 0, 40, 40));
        doomed->onLoadFinished = [&](const std::optional<ApiError>&) { ++calls; };
        doomed->setImageURL(url(QStringLiteral("/avatars/late.png")));
    }
    testing_support::spin(500);
    EXPECT_EQ(calls, 0);
}

// Two rounds of downImagewithDialogue for one address make one request. The bytes are stored once
// in the bigImage folder under documents and come back unchanged both times.
TEST_F(ImageLoaderTest, LargePicturesAreFetchedOnceAndKeptInTheMediaCache) {
    const QByteArray bytes = encoded(Qt::blue, "JPEG");
    service().answer(QStringLiteral("GET"), QStringLiteral("/photos/9.jpg"),
                     Reply::text(bytes, QStringLiteral("image/jpeg")));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::optional<QByteArray> got;
        RingProgressImageView::downImagewithDialogue(
            url(QStringLiteral("/photos/9.jpg")), [&](QByteArray b, std::optional<ApiError> error) {
                EXPECT_FALSE(error.has_value());
                got = b;
            });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, bytes);
    }
    EXPECT_EQ(service().requestCount(), 1);
    const QString folder =
        QDir(testing_support::documentsDir()).filePath(QStringLiteral("bigImage"));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Names that would leave the folder are hashed into it.
    for (const QString& id : {QStringLiteral("../escape.jpg"), QStringLiteral("..")}) {
        SCOPED_TRACE(id.toStdString());
        const std::optional<QString> path =
            MediaCache::shared().pathFor(MediaCache::Slot::BigImage, id);
        ASSERT_TRUE(path.has_value());
        // Both ids resolve to a path whose directory is the folder itself.
        EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
}

}  // namespace

namespace {

// A fresh download on a driven screen pops in with an animation that advance(1) completes;
// afterwards the ring is full and white. savePng writes the frame for inspection.
TEST_F(ImageLoaderTest, ADownloadedAvatarPopsInAndItsFullRingTurnsWhiteOnScreen) {
    platform::ScreenDriver driver(QSizeF(320, 568));
    auto screen = std::make_shared<platform::ViewController>();
    driver.setRoot(screen);
    driver.keyWindow().makeKeyAndVisible();
    auto avatar = platform::View::make<RingProgressImageView>(QRectF(100, 120, 120, 120));
    screen->view()->setBackgroundColor(QColor(0x33, 0x33, 0x3A));
    screen->view()->addSubview(avatar);
    int done = 0;
    avatar->onLoadFinished = [&](const std::optional<ApiError>& error) {
        EXPECT_FALSE(error.has_value());
        ++done;
    };
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/9.jpg"),
                     picture(QColor(0x6A, 0xB7, 0xE8), "JPEG"));

    avatar->setImageURL(url(QStringLiteral("/avatars/9.jpg")));
    ASSERT_TRUE(waitUntil([&] { return done == 1; }));
    EXPECT_TRUE(avatar->containerImageView().hasAnimations());  // popping in
    driver.advance(1);
    EXPECT_FALSE(avatar->containerImageView().hasAnimations());
    EXPECT_FALSE(avatar->progressContainer().hasAnimations());
    EXPECT_DOUBLE_EQ(avatar->progress(), 1.0);
    EXPECT_EQ(avatar->progressLayer().strokeColor(), QColor(Qt::white));
    EXPECT_TRUE(looksLike(avatar->containerImageView().image(), QColor(0x6A, 0xB7, 0xE8)));
    EXPECT_TRUE(
        driver.savePng(testing_support::outputPath(QStringLiteral("ring-avatar-loaded.png"))));
}

}  // namespace

namespace {

// Given the slow address and then the fast one, the view shows the placeholder until the fast
// picture arrives, and still shows blue once the slow answer's 400 ms have passed. A 404 leaves
// the placeholder, and an empty address leaves no URL.
TEST_F(ImageLoaderTest, AnImageViewShowsTheLastAddressItWasGivenAndKeepsThePlaceholderOnFailure) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/slow.png"),
                     picture(Qt::red, "PNG", 400));
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/fast.png"),
                     picture(Qt::blue, "PNG"));
    service().answer(QStringLiteral("GET"), QStringLiteral("/avatars/gone.png"),
                     Reply::json("{}", 404));
    auto image = platform::View::make<WebImageView>(QRectF(0, 0, 50, 50));
    // Relative paths are passed as they stand; the request count of three below shows they were
    // fetched from the service too.
    image->setImageWithURL(QStringLiteral("/avatars/slow.png"), placeholder);
    image->setImageWithURL(url(QStringLiteral("/avatars/fast.png")), placeholder);
    EXPECT_TRUE(looksLike(image->image(), Qt::gray));
    ASSERT_TRUE(waitUntil([&] { return looksLike(image->image(), Qt::blue); }));
    testing_support::spin(600);
    EXPECT_TRUE(looksLike(image->image(), Qt::blue));

    image->setImageWithURL(QStringLiteral("/avatars/gone.png"), placeholder);
    // Three requests, one each for slow, fast and gone.
    ASSERT_TRUE(waitUntil([&] { return service().requestCount() == 3; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_TRUE(looksLike(image->image(), Qt::gray));
    image->setImageWithURL(QString(), placeholder);
    EXPECT_TRUE(image->imageURL().isEmpty());
}

}  // namespace
