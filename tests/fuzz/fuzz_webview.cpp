// Fuzzes the web view's page handling: the sanitising pass never leaves a
// script element behind and is stable, the hostile page is laid out with its
// pictures (decoded on the pool; the page finishes once they are in) and
// drawn without a crash, in time (libFuzzer's -timeout is the limit of an
// input) and within the height bound (with the view's refusal of every
// resource but bundle and small data pictures in force), and a link from a
// page on the network never leads anywhere but http and https.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/WebView.h"

using platform::HtmlSanitizer;
using platform::View;
using platform::WebView;

namespace {

bool isWeb(const QString& address) {
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The page itself is shown; no link is ever followed: the fuzzer only looks
// at what a link would load. Notes when the page has finished (or failed).
class Refuser : public platform::WebViewDelegate {
  public:
    bool shouldStartLoad(WebView&, const platform::WebRequest&,
                         platform::WebNavigationType type) override {
        return type != platform::WebNavigationType::LinkClicked;
    }
    void didFinishLoad(WebView&) override { ended = true; }
    void didFailLoad(WebView&, const platform::PlatformError&) override { ended = true; }
    bool ended = false;
};

// Runs the event loop and the main queue until the page has ended, asleep
// while its pictures are decoded on the pool. A page that has not ended
// after far longer than an input's limit never will: that is a finding.
void untilEnded(const Refuser& refuser) {
    QTimer wake;  // a turn now and then: the pictures arrive as a main-queue task
    wake.start(2);
    QElapsedTimer waited;
    waited.start();
    while (!refuser.ended) {
        if (waited.elapsed() > 60000) {
            std::abort();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        platform::MainQueue::instance().runDue();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The first layout loads the fonts, which on a busy machine can take
    // longer than an input's time limit: it happens here, before any input
    // is timed.
    static const char warm[] =
        "http://example.com/a\n<p>你好 <b>世界</b> <a href=\"b\">链接</a></p>";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm), sizeof warm - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // "<page address>\n<html>"
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    const QString page =
        newline < 0 ? QStringLiteral("http://example.com/a/b") : input.left(newline);
    const QString html = newline < 0 ? input : input.mid(newline + 1);

    // A script element starts with "<script" and a word boundary ("<scripts>"
    // is another element).
    static const QRegularExpression scriptTag(QStringLiteral("<script\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // What the engine is given holds no script, grows by escaping at most,
    // and is its own sanitised form.
    const QString stripped = HtmlSanitizer::sanitize(html).html;
    if (stripped.contains(scriptTag) || stripped.size() > 6 * html.size() + 8 ||
        HtmlSanitizer::sanitize(stripped).html != stripped) {
        std::abort();
    }

    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Refuser refuser;
    web->setDelegate(&refuser);
    web->loadHTMLString(html, QUrl(page));
    untilEnded(refuser);
    // Lay the page out with its pictures and draw it, as a bubble is
    // measured and shown. A page without text has no block size (the empty
    // size); any other size is a real one.
    const QSizeF block = web->contentBlockSize();
    if (web->contentHeight() < 0 || web->contentHeight() > HtmlSanitizer::kMaxLaidOutHeight ||
        (block != QSizeF() && !block.isValid())) {
        std::abort();
    }
    static QImage canvas(320, 480, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&canvas);
        web->draw(painter, web->bounds());
    }
    QStringList hrefs = web->links();
    hrefs << html.left(200);
    for (const QString& href : hrefs) {
        const QString target = WebView::linkTarget(page, href);
        if (isWeb(page) && WebView::mayFollow(page, target) && !isWeb(target)) {
            std::abort();
        }
        web->activateLink(href);
    }
    // The page's finish and the refusals' reports, then nothing left over
    // for the next input.
    platform::MainQueue::instance().runDue();
    web.reset();
    platform::MainQueue::instance().clear();
    return 0;
}
