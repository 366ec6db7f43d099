/*
 * Shows an HTML page in a scrolling view: a text, a local file or an http(s) answer is sanitised,
 * laid out with Qt's text engine and drawn at the current scroll offset. A load goes from
 * loadHTMLString or loadRequest (or a tapped link via activateLink) through the delegate's consent
 * to fetch, which reads a file at once or starts fetchRemote, whose reply handlers end in fetched.
 * Every load then reaches show, which tries the layout on a layout thread, then lays the page out
 * here in steps, and falls back to the plain-text form when either misses. The counter loadId_ is
 * raised by every new load and by stopLoading, and each deferred handler or posted task compares
 * it with the id it captured, so work of a replaced load reports nothing. Start is reported to the
 * delegate synchronously; a failure is always posted to the main queue, and a finish is posted or
 * made directly.
 */
#include "Platform/Views/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QSizeF>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/PageDocument.h"
#include "Platform/Content/PagePictures.h"
#include "Platform/Content/PictureBudget.h"
#include "Platform/Content/PlainPage.h"
#include "Platform/Content/SteppedLayout.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Touch.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"

namespace platform {

namespace {

// A touch that moves more than this many points vertically from where it began counts as a drag,
// and its end then activates no link.
constexpr double kTapSlop = 10;

// Only "http" and "https", in any case; an empty scheme (a relative address) is neither.
bool isWebScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isFileScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::unique_ptr<QTextDocument> WebView::guardedDocument() {
    return std::make_unique<PageDocument>();
}

// Works on the document as it stands: if its laid-out height is negative or past the bound, the
// text alone plus an ellipsis replaces it, and the text is halved after each try. For a
// 1000-character text the tries are 1000, 500, 250 and so on characters. The loop also ends once
// the halved text is empty, so the last text set holds at least one character before the ellipsis.
void WebView::boundLaidOutHeight(QTextDocument& document, double width) {
    if (width <= 0) {
        return;  // not laid out yet
    }
    // A negative height also counts as out of bound.
    const auto within = [&document] {
        const double height = document.size().height();
        return height >= 0 && height <= HtmlSanitizer::kMaxLaidOutHeight;
    };
    if (within()) {
        return;
    }
    qCWarning(lcUi).noquote() << "web view: a page laid out past the height bound is cut";
    // The text alone: a picture's place holder would show as a box.
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    do {
        document.setPlainText(text + TextRuns::kEllipsis);
        text.truncate(text.size() / 2);
    } while (!within() && !text.isEmpty());
}

// The cast relies on document_ holding the PageDocument the constructor makes.
PageDocument& WebView::page() const {
    return static_cast<PageDocument&>(*document_);
}

// The text is read without any layout; the sanitiser is given no width here, unlike in show.
QString WebView::textOfHtml(const QString& html) {
    const std::unique_ptr<QTextDocument> document = guardedDocument();
    document->setHtml(HtmlSanitizer::sanitize(html).html);
    return document->toPlainText();
}

// An href with its own scheme ("mailto:", "yf:") comes back as written; a relative one such as
// "q.html" is resolved against the page's directory. When the page address is invalid or of the
// "about" scheme (as for a loadHTMLString without base), a relative href is also returned
// unchanged.
QString WebView::linkTarget(const QString& pageAddress, const QString& href) {
    // A leading scheme: a letter, then letters, digits, "+", "." or "-", then a colon.
    static const QRegularExpression schemed(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QUrl page(pageAddress);
    if (!schemed.match(href).hasMatch() && page.isValid() &&
        page.scheme() != QLatin1String("about")) {
        return page.resolved(QUrl(href)).toString(QUrl::FullyEncoded);
    }
    return href;
}

// A file target is allowed only from a file page; a web page may lead only to http or https. A
// page of any other scheme, "about:blank" for one, may lead anywhere except a file.
bool WebView::mayFollow(const QString& pageAddress, const QString& target) {
    const QString pageScheme = QUrl(pageAddress).scheme();
    const QString targetScheme = QUrl(target).scheme();
    if (isFileScheme(targetScheme) && !isFileScheme(pageScheme)) {
        return false;
    }
    return !isWebScheme(pageScheme) || isWebScheme(targetScheme);
}

// An empty frame: the document's text width starts at zero.
WebView::WebView() : WebView(QRectF()) {}

// The length is checked before the pattern runs. The payload after the comma is always
// percent-decoded first; only when the ";base64" group (capture 2) matched is it then
// base64-decoded, and an invalid base64 payload gives an empty array. Parameters such as
// ";charset=x" before it are accepted and ignored.
QByteArray WebView::dataPictureBytes(const QString& address) {
    static const QRegularExpression dataPicture(
        QStringLiteral("^data:image/[a-z0-9.+-]+((?:;[a-z0-9-]+=[^;,]*)*)(;base64)?,"),
        QRegularExpression::CaseInsensitiveOption);
    if (address.size() > kMaxDataPictureChars) {
        return {};
    }
    const QRegularExpressionMatch match = dataPicture.match(address);
    if (!match.hasMatch()) {
        return {};
    }
    const QByteArray payload = address.mid(match.capturedEnd()).toLatin1();
    QByteArray bytes = QByteArray::fromPercentEncoding(payload);
    if (match.capturedLength(2) == 0) {
        return bytes;
    }
    auto decoded = QByteArray::fromBase64Encoding(bytes);
    return decoded ? *decoded : QByteArray();
}

// A budget of zero or less yields a null image without reading anything; so do empty bytes from
// PagePictures. Pictures are decoded at scale 1.
Image WebView::resourcePicture(const QUrl& name, const DecodeBudget& budget) {
    if (budget.maxBytes <= 0) {
        return {};
    }
    const QByteArray bytes = PagePictures::bytesOf(name);
    return bytes.isEmpty() ? Image() : Image::fromData(bytes, 1.0, budget);
}

// Each view starts with a PictureBudget of its own; setPictureBudget replaces it for later pages.
// The text width set here is what boundsDidChange compares the new width with.
WebView::WebView(const QRectF& frame)
    : View(frame),
      document_(std::make_unique<PageDocument>()),
      pictureBudget_(std::make_shared<PictureBudget>(kMaxPagePictureBytes)) {
    document_->setDefaultFont(Font::systemFont(14).qfont());
    document_->setDocumentMargin(8);
    document_->setTextWidth(frame.width());
    setClipsToBounds(true);
    setBackgroundColor(Qt::white);
}

// Raising loadId_ and aborting the reply keeps every handler and posted task of the running load
// from touching the view.
WebView::~WebView() {
    stopLoading();
}

QString WebView::title() const {
    return document_->metaInformation(QTextDocument::DocumentTitle);
}

QString WebView::plainText() const {
    return document_->toPlainText();
}

// The sanitised HTML, not the text that was loaded.
QString WebView::html() const {
    return html_;
}

// Without a delegate every load is allowed.
bool WebView::ask(const QString& address, WebNavigationType type) {
    return !delegate_ || delegate_->shouldStartLoad(*this, WebRequest{address}, type);
}

// The delegate is asked before stopLoading, so a refused load leaves the running one untouched. An
// empty base gives "about:blank", under which relative links stay as written and links may go to
// any scheme but file.
void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl) {
    const QString address =
        baseUrl.isEmpty() ? QStringLiteral("about:blank") : baseUrl.toString(QUrl::FullyEncoded);
    if (!ask(address, WebNavigationType::Other)) {
        return;
    }
    stopLoading();
    loading_ = true;
    if (delegate_) {
        delegate_->didStartLoad(*this);
    }
    show(html, address);
    finishSoon();
}

// fetch itself stops the running load; here only the delegate's consent comes first.
void WebView::loadRequest(const QUrl& url) {
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!ask(address, WebNavigationType::Other)) {
        return;
    }
    fetch(address);
}

namespace {

// Page addresses in messages: queries may carry session ids, which must not
// reach a log.
QString withoutQuery(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

// The limit is given in bytes and the address without its query, user info or fragment.
PlatformError tooLarge(const QUrl& url) {
    return PlatformError::make(
        PlatformError::Kind::InvalidArgument,
        QStringLiteral("%1 is larger than %2 bytes")
            .arg(withoutQuery(url), QString::number(WebView::kMaxPageBytes)));
}

}  // namespace

// stopLoading already raises loadId_; the increment here gives this load its own id. didStartLoad
// comes before the outcome is known, so a file that cannot be opened is reported started and then,
// posted, failed.
void WebView::fetch(const QString& address) {
    const QUrl url(address);
    stopLoading();
    loading_ = true;
    const quint64 id = ++loadId_;
    if (delegate_) {
        delegate_->didStartLoad(*this);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        // Only a plain file is opened (a pipe or a device never is), and
        // only up to the page limit.
        QFile file(url.toLocalFile());
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            fail(PlatformError::make(PlatformError::Kind::NotFound,
                                     QStringLiteral("cannot open %1").arg(withoutQuery(url))));
            return;
        }
        // One byte past the limit tells a page of exactly kMaxPageBytes (taken) from a larger one
        // (refused).
        const QByteArray page = file.read(kMaxPageBytes + 1);
        if (page.size() > kMaxPageBytes) {
            fail(tooLarge(url));
            return;
        }
        // The bytes are read as UTF-8 whatever charset the page declares.
        show(QString::fromUtf8(page), address);
        finishSoon();
        return;
    }
    // Every other scheme fails here, an empty one and any the delegate allowed (such as "yf:")
    // included.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(PlatformError::make(PlatformError::Kind::InvalidArgument,
                                 QStringLiteral("unsupported address %1").arg(withoutQuery(url))));
        return;
    }
    fetchRemote(url, id);
}

// Refused first: a target that is not http(s), or a step from https down to http. The same host
// and port are followed without asking; port(-1) makes an address without a port differ from one
// naming its default port. Any other host goes to the delegate. The id is taken before asking
// because the delegate may start or stop a load from within shouldStartLoad; a changed id refuses
// the redirect.
std::optional<PlatformError> WebView::redirectRefusal(const QUrl& from, const QUrl& to) {
    if (!isWebScheme(to.scheme()) ||
        (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)) {
        return PlatformError::make(
            PlatformError::Kind::InvalidArgument,
            QStringLiteral("%1 redirects to a less safe address").arg(withoutQuery(from)));
    }
    const bool sameHost =
        from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && from.port(-1) == to.port(-1);
    if (sameHost) {
        return std::nullopt;
    }
    const quint64 id = loadId_;
    if (!ask(to.toString(QUrl::FullyEncoded), WebNavigationType::Other) || id != loadId_) {
        return PlatformError::make(
            PlatformError::Kind::InvalidArgument,
            QStringLiteral("the redirect to %1 was refused").arg(withoutQuery(to)));
    }
    return std::nullopt;
}

// abort makes the reply's finished handler run, where fetched reads stopReason_ first and fails
// with it.
void WebView::stopFetch(const PlatformError& reason) {
    if (!reply_) {
        return;
    }
    stopReason_ = reason;
    reply_->abort();  // finishes the reply at once, with the reason
}

// One network manager per view, made on the first remote load and kept for later ones.
void WebView::fetchRemote(const QUrl& url, quint64 id) {
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
        // Straight to the server, as the app's client goes.
        network_->setProxy(QNetworkProxy::NoProxy);
    }
    QNetworkRequest request(url);
    // With this policy Qt waits for redirectAllowed before following; past kMaxRedirects the reply
    // ends with TooManyRedirectsError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The page comes as it is: its bytes are what the limit counts, and no
    // packed stream can unfold into more.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // Reset before the request so the new fetch's handlers start from empty counts.
    received_.clear();
    stopReason_.reset();
    fetching_ = url;
    redirects_ = 0;
    reply_ = network_->get(request);
    // Qt's network thread reads on only as this thread takes what it read:
    // otherwise a busy main thread lets it keep every byte in memory.
    reply_->setReadBufferSize(kReadBufferBytes);
    std::weak_ptr<View> weak = weak_from_this();
    // Each handler first checks that this load is still the view's own.
    auto current = [weak, this, id] { return !weak.expired() && id == loadId_ && reply_; };
    // With the reply as context, the handler goes with the reply when it is deleted.
    QObject::connect(reply_, &QNetworkReply::redirected, reply_, [=, this](const QUrl& target) {
        if (!current()) {
            return;
        }
        // The reply's own address may already be the target's here.
        const QUrl next = fetching_.resolved(target);
        // redirectRefusal may call the delegate, which can start another load; current() is
        // checked again so stopFetch never aborts that load's reply.
        if (const auto refusal = redirectRefusal(fetching_, next)) {
            if (current()) {
                stopFetch(*refusal);
            }
            return;
        }
        ++redirects_;
        fetching_ = next;
        // Bytes read from a redirect's body are dropped: only the final page counts toward the
        // limit.
        received_.clear();
        Q_EMIT reply_->redirectAllowed();
    });
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [=, this] {
        // A declared length past the limit stops the fetch before its body arrives; without the
        // header the count in readyRead decides.
        const QVariant length =
            current() ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > kMaxPageBytes) {
            stopFetch(tooLarge(reply_->url()));
        }
    });
    QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [=, this] {
        if (!current()) {
            return;
        }
        // Reads only what brings received_ to one byte past the limit, so it never holds more than
        // kMaxPageBytes + 1. Holding the limit minus 10, at most 11 bytes are read.
        received_ += reply_->read(kMaxPageBytes + 1 - received_.size());
        if (received_.size() > kMaxPageBytes) {
            stopFetch(tooLarge(reply_->url()));
        }
    });
    QObject::connect(reply_, &QNetworkReply::finished, network_.get(), [=, this] {
        if (!current()) {
            return;
        }
        fetched(id);
    });
    // One timer for the whole fetch, redirects included; fetched and stopLoading cancel it.
    timeout_ = MainQueue::instance().postAfter(kLoadTimeoutSeconds, [=, this] {
        if (current()) {
            stopFetch(PlatformError::make(
                PlatformError::Kind::Network,
                QStringLiteral("%1 timed out").arg(withoutQuery(reply_->url()))));
        }
    });
}

// Order of outcomes: a stop reason (limit or timeout) first, then a spent redirect chain or a
// non-2xx answer, then any other network error, then a packed answer, then the final size check.
void WebView::fetched(quint64 id) {
    MainQueue::instance().cancel(std::exchange(timeout_, 0));
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    // deleteLater keeps the reply valid for the rest of this call.
    reply->deleteLater();
    if (const std::optional<PlatformError> reason = std::exchange(stopReason_, std::nullopt)) {
        fail(*reason);
        return;
    }
    // Zero when the reply carries no HTTP status, such as a connection failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a successful answer is a page: a redirect loop ends with the
    // redirects spent (or, when it leads to itself, with a reply Qt reports
    // as neither an error nor a page).
    if (reply->error() == QNetworkReply::TooManyRedirectsError ||
        (reply->error() == QNetworkReply::NoError && (status < 200 || status >= 300))) {
        fail(PlatformError::make(PlatformError::Kind::Network,
                                 QStringLiteral("%1 gave no page (HTTP %2 after %3 redirects)")
                                     .arg(withoutQuery(reply->url()), QString::number(status),
                                          QString::number(redirects_))));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(PlatformError::make(
            PlatformError::Kind::Network,
            QStringLiteral("cannot load %1 (%2)")
                .arg(withoutQuery(reply->url()),
                     status ? QStringLiteral("HTTP %1").arg(status)
                            : QStringLiteral("network error %1").arg(int(reply->error())))));
        return;
    }
    // The page was asked for as it is: a packed answer would be shown as
    // its packed bytes.
    const QByteArray encoding = reply->rawHeader(QByteArrayLiteral("Content-Encoding")).trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
        fail(PlatformError::make(
            PlatformError::Kind::Network,
            QStringLiteral("%1 came packed (%2), though asked for as it is")
                .arg(withoutQuery(reply->url()), QString::fromLatin1(encoding.left(32)))));
        return;
    }
    // Takes the bytes still buffered that readyRead has not read, under the same cap.
    received_ += reply->read(kMaxPageBytes + 1 - received_.size());
    if (received_.size() > kMaxPageBytes) {
        fail(tooLarge(reply->url()));
        return;
    }
    // The address is the reply's final one after redirects, so links resolve against where the
    // page came from.
    show(QString::fromUtf8(std::exchange(received_, QByteArray())),
         reply->url().toString(QUrl::FullyEncoded));
    // With pictures on their way picturesArrived reports the finish instead.
    if (id == loadId_ && !picturesPending_) {
        finish();
    }
}

// The id is raised first so every handler and posted task of the old load sees it as stale. reply_
// is cleared before abort, so the finished signal the abort emits finds no current fetch and
// reports nothing; a stopped load is reported to the delegate neither as finished nor as failed.
void WebView::stopLoading() {
    ++loadId_;
    MainQueue::instance().cancel(std::exchange(timeout_, 0));
    stopReason_.reset();
    received_.clear();
    if (reply_) {
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    loading_ = false;
}

// The scroll position goes back to the top. The page is tried on a layout thread without pictures
// before setPage starts the picture decoding, so a page too costly to lay out never has its
// pictures decoded.
void WebView::show(const QString& html, const QString& address) {
    address_ = address;
    html_ = HtmlSanitizer::sanitize(html, bounds().width()).html;
    offset_ = 0;
    picturesPending_ = false;
    // One allowance serves every step here, so their times add up against the same deadline.
    const std::shared_ptr<OffThreadLayout::Allowance> allowance = layoutAllowance();
    if (!laidOutInTime({}, *allowance)) {
        showPlainText(*allowance);
        return;
    }
    plain_ = false;
    // The id only decides whether the pictures' arrival reports this load finished.
    const quint64 id = loadId_;
    // The page's own document holds the decoding: once the page or the view
    // is gone, its pictures never arrive.
    picturesPending_ = page().setPage(html_, pictureBudget_,
                                      [this, id](std::vector<PagePictures::Picture> pictures) {
                                          picturesArrived(id, std::move(pictures));
                                      });
    if (!laidOutHere(*allowance)) {
        showPlainText(*allowance);
        return;
    }
    boundLaidOutHeight(*document_, bounds().width());
    setNeedsDisplay();
}

std::shared_ptr<OffThreadLayout::Allowance> WebView::layoutAllowance() const {
    // Each layout of a page has a deadline of its own, unless its screen
    // shares one allowance among its pages.
    return sharedAllowance_ ? sharedAllowance_ : OffThreadLayout::allowance();
}

bool WebView::laidOutHere(OffThreadLayout::Allowance& allowance) {
    // Half of what the screen has left at most: its plain text, should the
    // page miss, keeps as much.
    const SteppedLayout::Deadline deadline(
        std::min(OffThreadLayout::mainThreadSeconds(), allowance.mainLeft() / 2));
    // Lays out document_ itself; whole is false when the deadline stopped it first.
    const bool whole = SteppedLayout::layOut(*document_, bounds().width(), deadline.stop()).whole;
    // The time used is charged whether the layout finished or not.
    allowance.spendOnMain(deadline.used());
    return whole;
}

// The copy is held by a shared pointer the job keeps, so its values live as long as the thread's
// layout runs, however late it ends.
bool WebView::laidOutInTime(QHash<QString, QImage> pictures,
                            OffThreadLayout::Allowance& allowance) {
    // Values only: the layout thread makes its own font and document.
    auto layout = std::make_shared<PageDocument::Layout>();
    layout->html = html_;
    layout->font = document_->defaultFont().toString();
    layout->families = document_->defaultFont().families();
    layout->margin = document_->documentMargin();
    // A negative width is laid out as zero.
    layout->width = std::max(0.0, bounds().width());
    layout->pictures = std::move(pictures);
    return OffThreadLayout::run([layout] { PageDocument::layOutCopy(*layout); }, allowance);
}

// The decoded pictures go into the document only once a layout with them made it in time on a
// layout thread; any miss shows the plain text and its pictures never appear. The redraw happens
// in every case.
void WebView::picturesArrived(quint64 id, std::vector<PagePictures::Picture> pictures) {
    picturesPending_ = false;
    const std::shared_ptr<OffThreadLayout::Allowance> allowance = layoutAllowance();
    if (laidOutInTime(PageDocument::imagesOf(pictures), *allowance)) {
        page().showPictures(std::move(pictures));
        if (laidOutHere(*allowance)) {
            boundLaidOutHeight(*document_, bounds().width());
        } else {
            showPlainText(*allowance);
        }
    } else {
        showPlainText(*allowance);
    }
    setNeedsDisplay();
    // Only the load these pictures belong to, still under way, is reported finished.
    if (id == loadId_ && loading_) {
        finish();
    }
}

// plain_ makes later width changes lay out the text only; clearing picturesPending_ lets a pending
// finishSoon or fetched finish the load.
void WebView::showPlainText(OffThreadLayout::Allowance& allowance) {
    qCWarning(lcUi).noquote() << "web view: the page was not laid out in time; it is shown as text";
    plain_ = true;
    picturesPending_ = false;
    page().setPlainPage(PlainPage::of(html_));
    layOutPlainText(allowance);
    boundLaidOutHeight(*document_, bounds().width());
    setNeedsDisplay();
}

// Unlike laidOutHere, the whole of what the allowance has left may be used here. A null page size
// after a stopped pass is the case the code takes as fonts still loading: the text already cut
// then gets a block-wise pass within the same deadline, and is cut again where that stops. Both
// passes are charged once.
void WebView::layOutPlainText(OffThreadLayout::Allowance& allowance) {
    // Within what the screen has left: stopped, the text keeps what was done
    // before the step it stopped at. Stopped while its fonts were loading,
    // the text before is laid out within what is left, at least as far as
    // the engine's first step.
    const SteppedLayout::Deadline deadline(
        std::min(OffThreadLayout::mainThreadSeconds(), allowance.mainLeft()));
    const double width = bounds().width();
    SteppedLayout::Reached reached = SteppedLayout::layOut(*document_, width, deadline.stop());
    if (!reached.whole) {
        const bool fontsLoading = document_->pageSize().isNull();
        page().cutPlainPage(reached.position);
        if (fontsLoading) {
            reached = SteppedLayout::layOutBlocks(*document_, width, deadline.stop());
            if (!reached.whole) {
                page().cutPlainPage(reached.position);
            }
        }
    }
    allowance.spendOnMain(deadline.used());
}

void WebView::finishSoon() {
    const quint64 id = loadId_;
    std::weak_ptr<View> weak = weak_from_this();
    // Checked when the task runs: a newer load, a stop, a load already finished or pictures still
    // pending leave the report to others.
    MainQueue::instance().post([weak, this, id] {
        if (weak.expired() || id != loadId_ || !loading_ || picturesPending_) {
            return;
        }
        finish();
    });
}

// loading_ is cleared first, so the delegate sees isLoading() false.
void WebView::finish() {
    loading_ = false;
    if (delegate_) {
        delegate_->didFinishLoad(*this);
    }
}

qint64 WebView::pictureBytesCharged() const {
    return page().pictureBytesCharged();
}

// loading_ is cleared at once but the report is posted, so the delegate never hears of a failure
// from inside the call that caused it; a newer load or a destroyed view drops the report.
void WebView::fail(const PlatformError& error) {
    loading_ = false;
    qCDebug(lcUi).noquote() << "web view: load failed:" << error.description;
    const quint64 id = loadId_;
    std::weak_ptr<View> weak = weak_from_this();
    MainQueue::instance().post([weak, this, id, error] {
        if (!weak.expired() && id == loadId_ && delegate_) {
            delegate_->didFailLoad(*this, error);
        }
    });
}

// The delegate is asked about every target before mayFollow, so it sees addresses that are then
// refused. A refused link reports didFailLoad without a didStartLoad.
void WebView::activateLink(const QString& href) {
    if (href.isEmpty()) {
        return;
    }
    const QString target = linkTarget(address_, href);
    if (!ask(target, WebNavigationType::LinkClicked)) {
        return;
    }
    if (!mayFollow(address_, target)) {
        qCWarning(lcUi).noquote() << "web view: a page of scheme" << QUrl(address_).scheme()
                                  << "cannot lead to" << QUrl(target).scheme() << "addresses";
        const bool toFile = isFileScheme(QUrl(target).scheme());
        fail(PlatformError::make(
            PlatformError::Kind::InvalidArgument,
            toFile ? QStringLiteral("only a page from a file may lead to a file")
                   : QStringLiteral("a page from the network may only lead to http and https "
                                    "addresses")));
        return;
    }
    fetch(target);
}

// A link split over several fragments, or named again with no other link between, is listed once:
// A, A, B, A gives A, B, A.
QStringList WebView::links() const {
    QStringList out;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                (out.isEmpty() || out.back() != format.anchorHref())) {
                out.append(format.anchorHref());
            }
        }
    }
    return out;
}

// Returns the first fragment with this href that lies on a valid line, measured on the line where
// it starts; y is shifted by the offset into view coordinates.
QRectF WebView::linkRect(const QString& href) const {
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) {
                continue;
            }
            const QTextLayout* text = block.layout();
            const QRectF blockRect = layout->blockBoundingRect(block);
            const int start = fragment.position() - block.position();
            const QTextLine line = text->lineForTextPosition(start);
            if (!line.isValid()) {
                continue;
            }
            const double x1 = line.cursorToX(start);
            const double x2 = line.cursorToX(start + fragment.length());
            // min and abs keep the width positive when the second cursor lies left of the first,
            // as in right-to-left text.
            return QRectF(blockRect.left() + std::min(x1, x2), blockRect.top() + line.y() - offset_,
                          std::abs(x2 - x1), line.height());
        }
    }
    return {};
}

// The document's height, its margins included.
double WebView::contentHeight() const {
    return document_->size().height();
}

// Blocks without a layout or with only whitespace are skipped. top starts at -1 as "none seen
// yet"; with no block measured the size is empty. Both sides are rounded up to whole units.
QSizeF WebView::contentBlockSize() const {
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    double width = 0;
    double top = -1;
    double bottom = 0;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!text || block.text().trimmed().isEmpty()) {
            continue;
        }
        const QRectF rect = layout->blockBoundingRect(block);
        for (int i = 0; i < text->lineCount(); ++i) {
            width = std::max(width, text->lineAt(i).naturalTextWidth());
        }
        top = top < 0 ? rect.top() : std::min(top, rect.top());
        bottom = std::max(bottom, rect.bottom());
    }
    return top < 0 ? QSizeF() : QSizeF(std::ceil(width), std::ceil(bottom - top));
}

// Zero when the content is shorter than the view.
double WebView::maxOffset() const {
    return std::max(0.0, contentHeight() - bounds().height());
}

void WebView::setContentOffset(double offset) {
    offset_ = std::clamp(offset, 0.0, maxOffset());
    setNeedsDisplay();
}

// Only a new width lays the page out again; a new height just clamps the offset. A page that
// misses either layout here becomes plain text for good, since plain_ is then set.
void WebView::boundsDidChange(const QRectF& oldBounds) {
    View::boundsDidChange(oldBounds);
    if (bounds().width() != document_->textWidth()) {
        // A new width is a new layout: the page's is made in time first,
        // then here within the main thread's own deadline.
        const std::shared_ptr<OffThreadLayout::Allowance> allowance = layoutAllowance();
        if (plain_ || html_.isEmpty()) {
            layOutPlainText(*allowance);
            boundLaidOutHeight(*document_, bounds().width());
        } else if (laidOutInTime(page().shownPictures(), *allowance) && laidOutHere(*allowance)) {
            boundLaidOutHeight(*document_, bounds().width());
        } else {
            showPlainText(*allowance);
        }
    }
    offset_ = std::clamp(offset_, 0.0, maxOffset());
}

// The clip starts at the offset, so only the visible part is drawn; the requested rect is not
// used.
void WebView::draw(QPainter& painter, const QRectF& rect) {
    Q_UNUSED(rect);
    painter.save();
    painter.translate(0, -offset_);
    document_->drawContents(&painter, QRectF(0, offset_, bounds().width(), bounds().height()));
    painter.restore();
}

// Moves are measured from the touch's start, so the offset it began at is kept.
void WebView::touchesBegan(const Touches&) {
    dragStartOffset_ = offset_;
    dragged_ = false;
}

// Only the first touch and its vertical motion count. Once set, dragged_ stays set even if the
// finger returns. With scrolling off nothing moves and a tap still reaches a link.
void WebView::touchesMoved(const Touches& touches) {
    if (touches.empty() || !scrollEnabled_) {
        return;
    }
    const Touch& touch = *touches.front();
    const double dy = touch.location.y() - touch.startLocation.y();
    if (std::abs(dy) > kTapSlop) {
        dragged_ = true;
    }
    double offset = dragStartOffset_ - dy;
    if (bounces_) {
        // Past an end the page follows the finger at a third of its pace.
        if (offset < 0) {
            // Past the top, a raw offset of -30 shows as -10; past a maxOffset of 100, 160 shows
            // as 120.
            offset /= 3;
        } else if (offset > maxOffset()) {
            offset = maxOffset() + (offset - maxOffset()) / 3;
        }
    } else {
        offset = std::clamp(offset, 0.0, maxOffset());
    }
    offset_ = offset;
    setNeedsDisplay();
}

// A drag, or no touch, never opens a link.
void WebView::touchesEnded(const Touches& touches) {
    const bool wasDrag = dragged_;
    dragged_ = false;
    if (offset_ < 0 || offset_ > maxOffset()) {
        setContentOffset(offset_);  // springs back inside
    }
    if (wasDrag || touches.empty()) {
        return;
    }
    const QPointF at = touches.front()->locationInView(this);
    // The tap point is moved by the offset into document coordinates; away from any link anchorAt
    // gives an empty href, which activateLink ignores.
    const QString href = document_->documentLayout()->anchorAt(at + QPointF(0, offset_));
    activateLink(href);
}

// A cancelled touch never opens a link; an offset past an end springs back.
void WebView::touchesCancelled(const Touches&) {
    dragged_ = false;
    setContentOffset(offset_);
}

}  // namespace platform
