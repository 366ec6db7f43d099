#include "Platform/Views/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QSizeF>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Touch.h"
#include "Platform/Views/Font.h"

namespace platform {

namespace {

constexpr double kTapSlop = 10;

bool isWebScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Drops elements hidden by an inline "display: none" (with what they hold):
// the rich-text engine would otherwise show them. An element of the same tag
// nested inside a hidden one ends the removal at the first closing tag.
QString withoutHiddenElements(QString html) {
    static const QRegularExpression hidden(
        QStringLiteral("<([a-z][a-z0-9]*)\\b[^>]*\\bstyle\\s*=\\s*(\"[^\"]*\"|'[^']*')[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression displayNone(QStringLiteral("display\\s*:\\s*none"),
                                                QRegularExpression::CaseInsensitiveOption);
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch open = hidden.match(html, from);
        if (!open.hasMatch()) {
            return html;
        }
        if (!open.captured(2).contains(displayNone)) {
            from = open.capturedEnd();
            continue;
        }
        const QString close = QStringLiteral("</") + open.captured(1);
        const qsizetype end = html.indexOf(close, open.capturedEnd(), Qt::CaseInsensitive);
        const qsizetype closeEnd = end < 0 ? -1 : html.indexOf(QLatin1Char('>'), end);
        const qsizetype stop = closeEnd < 0 ? open.capturedEnd() : closeEnd + 1;
        html.remove(open.capturedStart(), stop - open.capturedStart());
        from = open.capturedStart();
    }
}

}  // namespace

// Pages are shown, never run. Removing one piece can join the text around it
// into a new "<script" or handler, so the removals repeat until nothing
// changes.
QString WebView::withoutScripts(const QString& html) {
    static const QRegularExpression script(
        QStringLiteral("<script\\b[^>]*>.*?</script\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression openScript(
        QStringLiteral("<script\\b.*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression handler(
        QStringLiteral("\\son[a-z]+\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    for (qsizetype before = -1; before != out.size();) {
        before = out.size();
        out.remove(script);
        out.remove(openScript);
        out.remove(handler);
    }
    return out;
}

QString WebView::linkTarget(const QString& pageAddress, const QString& href) {
    static const QRegularExpression schemed(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QUrl page(pageAddress);
    if (!schemed.match(href).hasMatch() && page.isValid() &&
        page.scheme() != QLatin1String("about")) {
        return page.resolved(QUrl(href)).toString(QUrl::FullyEncoded);
    }
    return href;
}

bool WebView::mayFollow(const QString& pageAddress, const QString& target) {
    return !isWebScheme(QUrl(pageAddress).scheme()) || isWebScheme(QUrl(target).scheme());
}

WebView::WebView() : WebView(QRectF()) {}

WebView::WebView(const QRectF& frame) : View(frame), document_(std::make_unique<QTextDocument>()) {
    document_->setDefaultFont(Font::systemFont(14).qfont());
    document_->setDocumentMargin(8);
    document_->setTextWidth(frame.width());
    setClipsToBounds(true);
    setBackgroundColor(Qt::white);
}

WebView::~WebView() {
    stopLoading();
}

QString WebView::title() const {
    return document_->metaInformation(QTextDocument::DocumentTitle);
}

QString WebView::plainText() const {
    return document_->toPlainText();
}

QString WebView::html() const {
    return html_;
}

bool WebView::ask(const QString& address, WebNavigationType type) {
    return !delegate_ || delegate_->shouldStartLoad(*this, WebRequest{address}, type);
}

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

}  // namespace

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
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            fail(PlatformError::make(PlatformError::Kind::NotFound,
                                     QStringLiteral("cannot open %1").arg(withoutQuery(url))));
            return;
        }
        show(QString::fromUtf8(file.readAll()), address);
        finishSoon();
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(PlatformError::make(PlatformError::Kind::InvalidArgument,
                                 QStringLiteral("unsupported address %1").arg(withoutQuery(url))));
        return;
    }
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = network_->get(request);
    std::weak_ptr<View> weak = weak_from_this();
    QObject::connect(reply_, &QNetworkReply::finished, network_.get(), [weak, this, id] {
        auto alive = weak.lock();
        if (!alive || id != loadId_ || !reply_) {
            return;
        }
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            fail(PlatformError::make(
                PlatformError::Kind::Network,
                QStringLiteral("cannot load %1 (%2)")
                    .arg(withoutQuery(reply->url()),
                         status ? QStringLiteral("HTTP %1").arg(status)
                                : QStringLiteral("network error %1").arg(int(reply->error())))));
            return;
        }
        show(QString::fromUtf8(reply->readAll()), reply->url().toString(QUrl::FullyEncoded));
        loading_ = false;
        if (delegate_) {
            delegate_->didFinishLoad(*this);
        }
    });
}

void WebView::stopLoading() {
    ++loadId_;
    if (reply_) {
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    loading_ = false;
}

void WebView::show(const QString& html, const QString& address) {
    address_ = address;
    // Scripts go first and last: removing a hidden element can join a new one.
    html_ = withoutScripts(withoutHiddenElements(withoutScripts(html)));
    document_->setHtml(html_);
    document_->setTextWidth(bounds().width());
    offset_ = 0;
    setNeedsDisplay();
}

void WebView::finishSoon() {
    const quint64 id = loadId_;
    std::weak_ptr<View> weak = weak_from_this();
    MainQueue::instance().post([weak, this, id] {
        if (weak.expired() || id != loadId_ || !loading_) {
            return;
        }
        loading_ = false;
        if (delegate_) {
            delegate_->didFinishLoad(*this);
        }
    });
}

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

void WebView::activateLink(const QString& href) {
    if (href.isEmpty()) {
        return;
    }
    const QString target = linkTarget(address_, href);
    if (!ask(target, WebNavigationType::LinkClicked)) {
        return;
    }
    if (!mayFollow(address_, target)) {
        qCWarning(lcUi).noquote() << "web view: a remote page cannot lead to"
                                  << QUrl(target).scheme() << "addresses";
        fail(PlatformError::make(PlatformError::Kind::InvalidArgument,
                                 QStringLiteral("a page from the network may only lead to http "
                                                "and https addresses")));
        return;
    }
    fetch(target);
}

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
            return QRectF(blockRect.left() + std::min(x1, x2), blockRect.top() + line.y() - offset_,
                          std::abs(x2 - x1), line.height());
        }
    }
    return {};
}

double WebView::contentHeight() const {
    return document_->size().height();
}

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

double WebView::maxOffset() const {
    return std::max(0.0, contentHeight() - bounds().height());
}

void WebView::setContentOffset(double offset) {
    offset_ = std::clamp(offset, 0.0, maxOffset());
    setNeedsDisplay();
}

void WebView::boundsDidChange(const QRectF& oldBounds) {
    View::boundsDidChange(oldBounds);
    document_->setTextWidth(bounds().width());
    offset_ = std::clamp(offset_, 0.0, maxOffset());
}

void WebView::draw(QPainter& painter, const QRectF& rect) {
    Q_UNUSED(rect);
    painter.save();
    painter.translate(0, -offset_);
    document_->drawContents(&painter, QRectF(0, offset_, bounds().width(), bounds().height()));
    painter.restore();
}

void WebView::touchesBegan(const Touches&) {
    dragStartOffset_ = offset_;
    dragged_ = false;
}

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
    const QString href = document_->documentLayout()->anchorAt(at + QPointF(0, offset_));
    activateLink(href);
}

void WebView::touchesCancelled(const Touches&) {
    dragged_ = false;
    setContentOffset(offset_);
}

}  // namespace platform
