// Fuzzes the web view's page handling: script removal never leaves a script
// element behind, the page lays out without a crash, and a link from a
// page on the network never leads anywhere but http and https.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#include "Platform/Views/WebView.h"

using platform::View;
using platform::WebView;

namespace {

bool isWeb(const QString& address) {
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// No load ever starts: the fuzzer only looks at what would be loaded.
class Refuser : public platform::WebViewDelegate {
  public:
    bool shouldStartLoad(WebView&, const platform::WebRequest& request,
                         platform::WebNavigationType type) override {
        return type != platform::WebNavigationType::LinkClicked && request.address.isEmpty();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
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
    const QString stripped = WebView::withoutScripts(html);
    if (stripped.contains(scriptTag) || stripped.size() > html.size()) {
        std::abort();
    }

    auto web = View::make<WebView>(QRectF(0, 0, 320, 480));
    Refuser refuser;
    web->setDelegate(&refuser);
    web->loadHTMLString(html, QUrl(page));
    QStringList hrefs = web->links();
    hrefs << html.left(200);
    for (const QString& href : hrefs) {
        const QString target = WebView::linkTarget(page, href);
        if (isWeb(page) && WebView::mayFollow(page, target) && !isWeb(target)) {
            std::abort();
        }
        web->activateLink(href);
    }
    return 0;
}
