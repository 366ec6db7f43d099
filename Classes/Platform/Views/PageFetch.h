#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Core/PlatformError.h"

class QThread;

namespace platform {

class PageFetchWorker;

// One page fetched over HTTP on a thread of its own. The answer's bytes are
// counted there as they arrive and the fetch is cut once they pass
// `maxBytes`, so a page without end stops at its limit even while the main
// thread is busy: Qt's network thread hands a reply its bytes only as fast
// as the reply's thread takes them, and keeps all the rest in memory.
//
// Created, stopped and destroyed on the main thread. Each redirect is put to
// `checkRedirect` on the main queue and followed only when it names no
// refusal. `done` runs once, on the main queue, with what the fetch got,
// unless the fetch is destroyed first. Destroying it aborts the request and
// waits for its thread to end.
class PageFetch {
  public:
    struct Outcome {
        QByteArray body;       // at most maxBytes + 1 bytes
        QUrl address;          // where the last answer came from
        int status = 0;        // its HTTP status, 0 when none came
        int networkError = 0;  // QNetworkReply::NetworkError
        bool tooManyRedirects = false;
        int redirects = 0;  // followed
        // Set when the fetch was cut: past the limit, or by stop().
        std::optional<PlatformError> stopReason;
    };
    using RedirectCheck =
        std::function<std::optional<PlatformError>(const QUrl& from, const QUrl& to)>;
    using Done = std::function<void(const Outcome&)>;

    PageFetch(const QUrl& url, qint64 maxBytes, int maxRedirects, RedirectCheck checkRedirect,
              Done done);
    ~PageFetch();
    PageFetch(const PageFetch&) = delete;
    PageFetch& operator=(const PageFetch&) = delete;

    // Ends the fetch; `done` gets `reason` as the stop reason.
    void stop(const PlatformError& reason);

  private:
    friend class PageFetchWorker;
    // What the main thread's side keeps: the caller's functions and the
    // worker while it lives.
    struct Hooks {
        RedirectCheck checkRedirect;
        Done done;
        PageFetchWorker* worker = nullptr;
    };

    std::unique_ptr<QThread> thread_;
    std::shared_ptr<Hooks> hooks_;
};

}  // namespace platform
