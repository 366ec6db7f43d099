#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Content/PagePictures.h"
#include "Platform/Core/PlatformError.h"
#include "Platform/Views/View.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTextDocument;

namespace platform {

class Image;
struct DecodeBudget;
class PageDocument;
class PictureBudget;
class WebView;

enum class WebNavigationType {
    LinkClicked,
    FormSubmitted,
    BackForward,
    Reload,
    FormResubmitted,
    Other
};

// A load the page is about to make. The address is kept as written: an
// address such as "yf://1" is not a host name and must reach the delegate
// unchanged.
struct WebRequest {
    QString address;
    QUrl url() const { return QUrl(address); }
};

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    // Asked before every load; false: nothing is loaded.
    virtual bool shouldStartLoad(WebView&, const WebRequest&, WebNavigationType) { return true; }
    virtual void didStartLoad(WebView&) {}
    virtual void didFinishLoad(WebView&) {}
    virtual void didFailLoad(WebView&, const PlatformError&) {}
};

// A page view. It shows HTML with Qt's rich-text engine and runs no script
// (the page passes HtmlSanitizer before it is laid out). Pages come from
// a text (loadHTMLString) or from an address (loadRequest: a plain GET for
// http and https, the plain file for file addresses). Every load, a tapped
// link included, is first put to the delegate; a tapped link it allows is
// loaded when its address can be fetched and fails otherwise. Finishing and
// failing are reported on the main queue. The page scrolls vertically by
// dragging; with bounces off it stops hard at its ends.
//
// Limits against hostile pages: the pictures a page shows come only from
// the bundle's picture folder or from small "data:" pictures; any other
// address a page names (a file, a device, the network) is refused without
// being opened. A page's pictures are decoded on a thread of the pool
// (PagePictures), each distinct picture once however often it is named, and
// the page is reported finished once they are in; they take from the
// PictureBudget of the view's screen, kMaxPagePictureBytes of its own unless
// the screen hands every page view it shows one budget. A page from the
// network is held to the limits of the app's client: at most kMaxPageBytes,
// with no more than kReadBufferBytes read ahead of the main thread (so a busy
// main thread lets no endless page pile up), kLoadTimeoutSeconds in all (on
// the main queue's clock), and a redirect to another host only when the
// delegate allows it (never to a less safe scheme); an answer packed although
// the page was asked for as it is (Content-Encoding other than identity)
// fails.
//
// A page is never laid out whole on the main thread before it is known to
// be cheap: each layout (the page, the page with its pictures, the page at
// a new width) is first made on a thread of OffThreadLayout within the
// view's allowance, and the view lays the page out itself only when that
// one was done in time. Otherwise the view shows the page's plain-text form
// (PlainPage) and lets the late layout go. Qt keeps fonts per thread, so a
// page cheap on a layout thread that has drawn it before may not be cheap
// here: the view's own layout runs in steps (SteppedLayout) within a
// deadline of the main thread's own processor time, half of what the
// allowance has left for it there at most, and past it the view shows the
// plain text. The plain text is laid out in steps within what is left, and
// stopped, keeps what was laid out before the step it stopped at, ending
// with an ellipsis.
class WebView : public View {
  public:
    WebView();
    explicit WebView(const QRectF& frame);
    ~WebView() override;

    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    WebViewDelegate* delegate() const { return delegate_; }
    // The budget the pictures of the pages loaded from now on take from.
    void setPictureBudget(std::shared_ptr<PictureBudget> budget) {
        pictureBudget_ = std::move(budget);
    }
    const std::shared_ptr<PictureBudget>& pictureBudget() const { return pictureBudget_; }
    // What the pictures of the page shown have taken from the budget.
    qint64 pictureBytesCharged() const;
    // The processor time the layouts of the pages loaded from now on take
    // from; without one each layout has a deadline of its own.
    void setLayoutAllowance(std::shared_ptr<OffThreadLayout::Allowance> allowance) {
        sharedAllowance_ = std::move(allowance);
    }
    // Whether the page is shown as plain text, its layout having missed
    // its deadline.
    bool showsPlainText() const { return plain_; }

    void loadHTMLString(const QString& html, const QUrl& baseUrl = QUrl());
    void loadRequest(const QUrl& url);
    void stopLoading();
    bool isLoading() const { return loading_; }
    // The address of the page shown.
    QString address() const { return address_; }

    // The page as shown.
    QString title() const;
    QString plainText() const;
    QString html() const;
    // The links of the page in order, and where one is drawn (view
    // coordinates, scrolled); an empty rectangle when it is not there.
    QStringList links() const;
    QRectF linkRect(const QString& href) const;

    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    double contentHeight() const;
    // The size of the laid-out text itself, without the page's margin: the
    // widest line and the height of the lines (what a block sized to its
    // content measures).
    QSizeF contentBlockSize() const;
    double contentOffset() const { return offset_; }
    void setContentOffset(double offset);

    // What a tap on a link does (the touch handlers call it too). A page
    // from the network may only lead to http and https addresses, and only a
    // page from a file to a file: the delegate still sees any other, but it
    // is never loaded.
    void activateLink(const QString& href);

    // A text document that loads nothing a text names (never a file, a style
    // sheet, the network or a picture; only a page view's own document
    // decodes its page's pictures, see PageDocument). Every text from
    // outside that becomes a document goes through one of these.
    static std::unique_ptr<QTextDocument> guardedDocument();
    // The plain text `html` shows, read as a page is (sanitised, in a
    // guarded document, without laying it out).
    static QString textOfHtml(const QString& html);
    // Holds `document`, laid out at `width`, within
    // HtmlSanitizer::kMaxLaidOutHeight: a page laid out taller, or to a
    // negative height (the engine's fixed-point range wrapped round), is
    // kept as its text alone, halved until it fits. The pass's estimate
    // keeps pages far below the bound at any width; this holds what the
    // engine does past it.
    static void boundLaidOutHeight(QTextDocument& document, double width);
    // Where a link leads from the page at `pageAddress`: an address with a
    // scheme as written, a relative one resolved against the page.
    static QString linkTarget(const QString& pageAddress, const QString& href);
    // Whether a link from the page at `pageAddress` may load `target`.
    static bool mayFollow(const QString& pageAddress, const QString& target);

    // The largest page taken, from a file or from the network (asked for
    // unpacked and counted as it arrives), how long a page from the network
    // may take in all, and how many redirects it may go through.
    static constexpr qint64 kMaxPageBytes = qint64(4) * 1024 * 1024;
    static constexpr double kLoadTimeoutSeconds = 30;
    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kReadBufferBytes = qint64(256) * 1024;
    // Limits of the pictures a page names (the last: of a screen's budget
    // unless it gives its own).
    static constexpr qsizetype kMaxDataPictureChars = qsizetype(256) * 1024;
    static constexpr qint64 kMaxBundlePictureFileBytes = qint64(4) * 1024 * 1024;
    static constexpr qint64 kMaxPictureBytes = qint64(8) * 1024 * 1024;
    static constexpr qint64 kMaxPagePictureBytes = qint64(32) * 1024 * 1024;
    // The picture a page names at `name`, decoded within `budget`: a
    // "data:image/..." address of at most kMaxDataPictureChars, or a relative
    // name of a bundle picture. Null for every other address, which is never
    // opened.
    static Image resourcePicture(const QUrl& name, const DecodeBudget& budget);
    // The bytes of a "data:image/..." address (base64 or percent-encoded);
    // empty when it is none or longer than kMaxDataPictureChars.
    static QByteArray dataPictureBytes(const QString& address);

    void draw(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

  protected:
    void boundsDidChange(const QRectF& oldBounds) override;

  private:
    bool ask(const QString& address, WebNavigationType type);
    void fetch(const QString& address);
    void fetchRemote(const QUrl& url, quint64 id);
    void fetched(quint64 id);
    // Why a redirect of the page from `from` to `to` is not followed; none
    // when it is.
    std::optional<PlatformError> redirectRefusal(const QUrl& from, const QUrl& to);
    // Ends the fetch under way; it fails with `reason`.
    void stopFetch(const PlatformError& reason);
    void show(const QString& html, const QString& address);
    // The allowance of the layouts the view makes now: its screen's, or
    // one of its own.
    std::shared_ptr<OffThreadLayout::Allowance> layoutAllowance() const;
    // Whether the page, with `pictures`, was laid out in time on a layout
    // thread at the view's width.
    bool laidOutInTime(QHash<QString, QImage> pictures, OffThreadLayout::Allowance& allowance);
    // Whether the view laid its page out at its width within the main
    // thread's own deadline.
    bool laidOutHere(OffThreadLayout::Allowance& allowance);
    void picturesArrived(quint64 id, std::vector<PagePictures::Picture> pictures);
    void showPlainText(OffThreadLayout::Allowance& allowance);
    void layOutPlainText(OffThreadLayout::Allowance& allowance);
    void fail(const PlatformError& error);
    // Reports the page finished at the next turn, unless its pictures are
    // still on their way (they report it when they are in).
    void finishSoon();
    void finish();
    PageDocument& page() const;
    double maxOffset() const;

    WebViewDelegate* delegate_ = nullptr;
    std::unique_ptr<QTextDocument> document_;
    std::shared_ptr<PictureBudget> pictureBudget_;
    std::shared_ptr<OffThreadLayout::Allowance> sharedAllowance_;
    bool plain_ = false;
    bool picturesPending_ = false;
    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkReply* reply_ = nullptr;
    QUrl fetching_;      // the address the fetch under way has reached
    int redirects_ = 0;  // followed by the fetch under way
    QByteArray received_;
    std::optional<PlatformError> stopReason_;
    quint64 timeout_ = 0;
    QString address_;
    QString html_;
    bool loading_ = false;
    quint64 loadId_ = 0;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    double offset_ = 0;
    double dragStartOffset_ = 0;
    bool dragged_ = false;
};

}  // namespace platform
