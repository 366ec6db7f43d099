#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostilePictures.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Watches a named pipe from the writing end: a reader that opens it is seen
// (and let go at once with an end of file), so a page that tried to read the
// pipe neither blocks the test nor goes unnoticed.
class PipeWatch {
  public:
    explicit PipeWatch(QString path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            const QByteArray name = QFile::encodeName(path_);
            while (!stop_) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    bool opened() const { return opened_; }

  private:
    QString path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

QString dataPng(const QSize& size) {
    return QStringLiteral("data:image/png;base64,") +
           QString::fromLatin1(testing_support::solidPng(size, Qt::red).toBase64());
}

class WebViewResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }

    // Loads a page and waits until it is finished (its pictures are in).
    void load(const QString& html) {
        web->loadHTMLString(html);
        ASSERT_TRUE(testing_support::waitUntil([this] { return !web->isLoading(); }));
    }

    // The height of a bubble-like page that shows one picture.
    double heightWithPicture(const QString& source) {
        load(QStringLiteral("<html><body><div id=\"content\"><img src=\"%1\"></div></body></html>")
                 .arg(source));
        return web->contentHeight();
    }

    std::shared_ptr<WebView> web = View::make<WebView>(QRectF(0, 0, 320, 200));
};

TEST_F(WebViewResourcesTest, APageCannotMakeTheViewOpenAFileADeviceOrAPipe) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString picture = dir.filePath(QStringLiteral("tall.png"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing_support::solidPng(QSize(20, 400), Qt::blue));
    }
    PipeWatch watch(pipe);
    const double plain = heightWithPicture(QString());
    // Readable pictures first: without the refusal they show, and the
    // device and the pipe would grow or block for good.
    const QString sources[] = {
        picture,
        QUrl::fromLocalFile(picture).toString(),
        QStringLiteral("../../../../../../..") + picture,
        QStringLiteral("qrc:/qt-project.org/styles/commonstyle/images/file-16.png"),
        QStringLiteral("/dev/zero"),
        QStringLiteral("file:///dev/zero"),
        pipe,
        QUrl::fromLocalFile(pipe).toString(),
    };
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_LE(heightWithPicture(source), plain + 1);
        EXPECT_TRUE(WebView::resourcePicture(QUrl(source), DecodeBudget()).isNull());
    }
    // Give the watcher time to see a reader, had there been one.
    testing_support::spin(50);
    EXPECT_FALSE(watch.opened());
}

TEST_F(WebViewResourcesTest, BundlePicturesAndSmallDataPicturesStillShow) {
    const double plain = heightWithPicture(QString());
    EXPECT_LE(heightWithPicture(QStringLiteral("no-such-picture")), plain + 1);
    EXPECT_GE(heightWithPicture(QStringLiteral("60-x")), 64);  // 64 pixels high
    EXPECT_GE(heightWithPicture(dataPng(QSize(10, 150))), 150);
}

TEST_F(WebViewResourcesTest, DataPicturesAreCappedInLengthAndInDecodedSize) {
    // Larger than the text limit of a data address.
    QString longAddress = dataPng(QSize(10, 150));
    longAddress += QString(WebView::kMaxDataPictureChars, QLatin1Char('A'));
    EXPECT_TRUE(WebView::dataPictureBytes(longAddress).isEmpty());

    // A small address that decodes to a picture beyond the page's budget:
    // one colour compresses to little.
    const QString huge = dataPng(QSize(1500, 1500));
    ASSERT_LT(huge.size(), WebView::kMaxDataPictureChars);
    const double plain = heightWithPicture(QString());
    EXPECT_LE(heightWithPicture(huge), plain + 1);

    // Many pictures on one page stop at the page's budget.
    QString many;
    for (int i = 0; i < 12; ++i) {
        many += QStringLiteral("<img src=\"%1\">").arg(dataPng(QSize(1000, 1000 + i)));
    }
    load(QStringLiteral("<body>%1</body>").arg(many));
    const double height = web->contentHeight();
    // 4 MB a picture: no more than eight of them fit the page's 32 MB.
    EXPECT_LT(height, 9 * 1040);
    EXPECT_GT(height, 1000);
}

// 100 distinct 98-byte GIFs, each decoding to a screen of 5000 x 5000: none
// is decoded, and every attempt is charged to the page, so once four have
// spent its budget even a small picture after them is not decoded.
TEST_F(WebViewResourcesTest, APageOfPictureBombsDecodesNoneOfThem) {
    QString page;
    for (int i = 0; i < 100; ++i) {
        page += QStringLiteral("<img src=\"data:image/gif;base64,%1\">")
                    .arg(QString::fromLatin1(
                        hostile_pictures::gifScreenBomb(5000, 5000, i).toBase64()));
    }
    page += QStringLiteral("<img src=\"%1\">").arg(dataPng(QSize(10, 150)));
    ASSERT_LT(page.size(), 12 * 1024);
    const qint64 pixels = ImageDecoding::pixelsDecoded();
    const qint64 startMs = testing_support::threadCpuMs();
    load(QStringLiteral("<body>%1</body>").arg(page));
    EXPECT_LT(web->contentHeight(), 150);
    EXPECT_EQ(ImageDecoding::pixelsDecoded() - pixels, 0);
    EXPECT_LT(testing_support::threadCpuMs() - startMs, 5000);

    // The same small picture alone shows.
    EXPECT_GE(heightWithPicture(dataPng(QSize(10, 150))), 150);
}

// A page's pictures are decoded on the pool: the page is finished only once
// they are in and laid out, and not one of their pixels is decoded on the
// main thread.
TEST_F(WebViewResourcesTest, PicturesAreDecodedOffTheMainThreadBeforeThePageFinishes) {
    const qint64 pixels = ImageDecoding::pixelsDecoded();
    const qint64 onMain = ImageDecoding::pixelsDecodedOnMainThread();
    web->loadHTMLString(QStringLiteral("<p>图</p><img src=\"%1\"><img src=\"%2\">")
                            .arg(dataPng(QSize(10, 150)), dataPng(QSize(20, 160))));
    EXPECT_LT(web->contentHeight(), 150);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !web->isLoading(); }));
    EXPECT_GE(web->contentHeight(), 160);
    EXPECT_EQ(ImageDecoding::pixelsDecoded() - pixels, 10 * 150 + 20 * 160);
    EXPECT_EQ(ImageDecoding::pixelsDecodedOnMainThread() - onMain, 0);
    EXPECT_EQ(web->pictureBytesCharged(), (10 * 150 + 20 * 160) * 4);
}

// However often a page names a picture, and however it spells its address,
// the picture is decoded once and charged once, and shown everywhere it is
// named; a format the header check does not read is refused (its bytes are
// charged, nothing is decoded), whatever reader Qt could find for it.
TEST_F(WebViewResourcesTest, APictureNamedManyTimesIsDecodedAndChargedOnce) {
    // As wide as a line: each one named is a line of its own.
    const QByteArray small = testing_support::solidPng(QSize(300, 20), Qt::red);
    const QString smallAddress =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(small.toBase64());
    const QString large = dataPng(QSize(1448, 1448));
    const QByteArray svgz = hostile_pictures::svgzDrawing(QSize(1400, 1400), 20000);
    const auto pictures = [](int times, const std::function<QString(int)>& address) {
        QString html;
        for (int i = 0; i < times; ++i) {
            html += QStringLiteral("<img src=\"%1\">").arg(address(i));
        }
        return html;
    };
    const struct Case {
        const char* name;
        QString html;
        qint64 pixels;
        qint64 charged;
        double minHeight;
    } cases[] = {
        {"a small picture named 100 times", pictures(100, [&](int) { return smallAddress; }),
         300 * 20, 300 * 20 * 4, 90 * 20},
        {"a small picture spelt 100 ways",
         pictures(100,
                  [&](int i) {
                      return QStringLiteral("data:image/png;n=%1;base64,%2")
                          .arg(i)
                          .arg(QString::fromLatin1(small.toBase64()));
                  }),
         300 * 20, 300 * 20 * 4, 90 * 20},
        {"an 8 MB picture named 100 times", pictures(100, [&](int) { return large; }), 1448 * 1448,
         1448 * 1448 * 4, 1448},
        {"a drawing packed as svgz",
         pictures(1,
                  [&](int) {
                      return QStringLiteral("data:image/svg+xml;base64,") +
                             QString::fromLatin1(svgz.toBase64());
                  }),
         0, svgz.size(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 pixels = ImageDecoding::pixelsDecoded();
        const qint64 startMs = testing_support::threadCpuMs();
        load(QStringLiteral("<body>%1</body>").arg(c.html));
        Renderer::render(*web, 1);
        // Main-thread time of the sanitizer build on a busy machine; the
        // pixels decoded and the bytes charged below tell the cause.
        EXPECT_LT(testing_support::threadCpuMs() - startMs, 3000);
        EXPECT_EQ(ImageDecoding::pixelsDecoded() - pixels, c.pixels);
        EXPECT_EQ(web->pictureBytesCharged(), c.charged);
        EXPECT_GE(web->contentHeight(), c.minHeight);
    }
}

}  // namespace
