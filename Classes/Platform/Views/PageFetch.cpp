/*
 * Fetches one page on a thread of its own, capping the body at a byte limit and putting each
 * redirect to the main thread. PageFetch owns the thread and a shared Hooks record. The worker
 * keeps only a weak pointer to Hooks, so anything it posts to the main queue does nothing once the
 * PageFetch is gone or has cleared Hooks::worker. A redirect travels from the worker to
 * checkRedirect and back to redirectChecked, and the reply's end travels from finish to done.
 */
#include "Platform/Views/PageFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThread>

#include <utility>

#include "Platform/Core/MainQueue.h"

namespace platform {

// The fetch's side on its own thread: the manager, the reply and the bytes
// taken so far live and die there.
class PageFetchWorker : public QObject {
  public:
    PageFetchWorker(const QUrl& url, qint64 maxBytes, int maxRedirects,
                    std::weak_ptr<PageFetch::Hooks> hooks)
        : url_(url), maxBytes_(maxBytes), maxRedirects_(maxRedirects), hooks_(std::move(hooks)) {}

    void start();
    void stop(const PlatformError& reason);
    // The main thread's answer to a redirect to `next`.
    void redirectChecked(const std::optional<PlatformError>& refusal, const QUrl& next);

  private:
    void redirected(const QUrl& target);
    void take();
    void finish();
    PlatformError tooLarge() const;

    QUrl url_;
    qint64 maxBytes_;
    int maxRedirects_;
    std::weak_ptr<PageFetch::Hooks> hooks_;
    QNetworkAccessManager* network_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QUrl fetching_;  // the address the fetch has reached
    int redirects_ = 0;
    QByteArray received_;
    std::optional<PlatformError> stopReason_;
};

namespace {

// Error messages name the address without its query, user info or fragment.
QString withoutQuery(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

}  // namespace

void PageFetchWorker::start() {
    network_ = new QNetworkAccessManager(this);
    // Straight to the server, as the app's client goes.
    network_->setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url_);
    // Under this policy the reply pauses at each redirect until redirectAllowed is emitted, which
    // redirectChecked does only after the main thread's check.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects_);
    // The page comes as it is: its bytes are what is counted against the
    // limit, and no packed stream can unfold into more.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    fetching_ = url_;
    reply_ = network_->get(request);
    QObject::connect(reply_, &QNetworkReply::redirected, this,
                     [this](const QUrl& target) { redirected(target); });
    // A declared Content-Length over the limit stops the fetch before any of the body is read.
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        if (!reply_) {
            return;
        }
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes_) {
            stop(tooLarge());
        }
    });
    QObject::connect(reply_, &QNetworkReply::readyRead, this, [this] { take(); });
    QObject::connect(reply_, &QNetworkReply::finished, this, [this] { finish(); });
}

PlatformError PageFetchWorker::tooLarge() const {
    return PlatformError::make(PlatformError::Kind::InvalidArgument,
                               QStringLiteral("%1 is larger than %2 bytes")
                                   .arg(withoutQuery(reply_->url()))
                                   .arg(maxBytes_));
}

void PageFetchWorker::take() {
    if (!reply_ || stopReason_) {
        return;
    }
    // Reads at most one byte past the limit: with maxBytes 100 and 60 bytes held, at most 41 are
    // read, and reaching 101 stops the fetch.
    received_ += reply_->read(maxBytes_ + 1 - received_.size());
    if (received_.size() > maxBytes_) {
        stop(tooLarge());
    }
}

void PageFetchWorker::stop(const PlatformError& reason) {
    // Only the first reason is kept, and a stop after finish or after another stop does nothing.
    if (!reply_ || stopReason_) {
        return;
    }
    stopReason_ = reason;
    reply_->abort();  // finishes the reply at once
}

void PageFetchWorker::redirected(const QUrl& target) {
    // The reply's own address may already be the target's here.
    const QUrl next = fetching_.resolved(target);
    const QUrl from = fetching_;
    MainQueue::instance().post([hooks = hooks_, from, next] {
        const std::shared_ptr<PageFetch::Hooks> alive = hooks.lock();
        // The PageFetch has been destroyed or is being destroyed, so the redirect is left
        // unanswered.
        if (!alive || !alive->worker) {
            return;
        }
        const std::optional<PlatformError> refusal = alive->checkRedirect(from, next);
        // The check may have ended the fetch.
        if (PageFetchWorker* worker = alive->worker) {
            // The answer is queued back to the worker's thread, where the reply lives.
            QMetaObject::invokeMethod(
                worker, [worker, refusal, next] { worker->redirectChecked(refusal, next); },
                Qt::QueuedConnection);
        }
    });
}

void PageFetchWorker::redirectChecked(const std::optional<PlatformError>& refusal,
                                      const QUrl& next) {
    // The reply may have finished, or been stopped, while the check ran on the main thread.
    if (!reply_ || stopReason_) {
        return;
    }
    if (refusal) {
        stop(*refusal);
        return;
    }
    ++redirects_;
    fetching_ = next;
    // The redirect answer's bytes are dropped, so only the page at the new address counts toward
    // the limit.
    received_.clear();
    Q_EMIT reply_->redirectAllowed();
}

void PageFetchWorker::finish() {
    // Clearing reply_ first makes any later take, stop or redirectChecked call return at once.
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    reply->deleteLater();
    PageFetch::Outcome outcome;
    // Leftover bytes are read only from a reply that was neither cut nor failed, under the same
    // one-past-the-limit cap.
    if (!stopReason_ && reply->error() == QNetworkReply::NoError) {
        received_ += reply->read(maxBytes_ + 1 - received_.size());
    }
    outcome.body = std::exchange(received_, QByteArray());
    outcome.address = reply->url();
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    outcome.networkError = int(reply->error());
    outcome.tooManyRedirects = reply->error() == QNetworkReply::TooManyRedirectsError;
    outcome.redirects = redirects_;
    outcome.stopReason = stopReason_;
    // done runs only while the PageFetch lives and has not cleared its worker pointer.
    MainQueue::instance().post([hooks = hooks_, outcome = std::move(outcome)] {
        const std::shared_ptr<PageFetch::Hooks> alive = hooks.lock();
        if (alive && alive->worker) {
            alive->done(outcome);
        }
    });
}

PageFetch::PageFetch(const QUrl& url, qint64 maxBytes, int maxRedirects,
                     RedirectCheck checkRedirect, Done done)
    : thread_(std::make_unique<QThread>()),
      hooks_(std::make_shared<Hooks>(Hooks{std::move(checkRedirect), std::move(done), nullptr})) {
    thread_->setObjectName(QStringLiteral("page fetch"));
    auto* worker = new PageFetchWorker(url, maxBytes, maxRedirects, hooks_);
    worker->moveToThread(thread_.get());
    // The worker, its manager and its reply go when the thread ends.
    QObject::connect(thread_.get(), &QThread::finished, worker, &QObject::deleteLater);
    // Set before the worker starts, so a stop() right after construction already reaches it.
    hooks_->worker = worker;
    thread_->start();
    // Queued, so start() runs on the fetch thread and the manager and the reply are created there.
    QMetaObject::invokeMethod(
        worker, [worker] { worker->start(); }, Qt::QueuedConnection);
}

PageFetch::~PageFetch() {
    // Cleared first, so main-queue tasks that are still pending skip checkRedirect and done.
    hooks_->worker = nullptr;
    thread_->quit();
    thread_->wait();
}

void PageFetch::stop(const PlatformError& reason) {
    if (PageFetchWorker* worker = hooks_->worker) {
        QMetaObject::invokeMethod(
            worker, [worker, reason] { worker->stop(reason); }, Qt::QueuedConnection);
    }
}

}  // namespace platform
