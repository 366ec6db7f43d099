#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

// HTTP exchanges on libcurl's multi interface, driven by the main run loop
// (socket notifiers and one timer): no thread of its own, nothing blocks.
//
// A request that changes something (POST, DELETE, uploads) is sent exactly
// once. libcurl only ever repeats a request on its own when a reused
// connection turns out closed before any answer; such a request opens a
// fresh connection and closes it afterwards, so when the server drops it
// unanswered it fails instead of reaching the server again. A GET takes a
// kept connection from libcurl's cache (HTTP/2 connections to a TLS server
// carry several at once); when the server closed that connection, libcurl
// asks again on a fresh one and the handler still runs once. No redirects
// are followed, only http and https are spoken, no proxy is used, and
// compressed answers are unpacked.
//
// Lives on the main thread. The handler of a transfer runs once, from the
// run loop (never inside start()), unless the transfer was cancelled first.
class CurlTransport : public QObject {
    Q_OBJECT
  public:
    struct Request {
        QByteArray method = "GET";  // GET, POST or DELETE
        QByteArray url;             // fully encoded
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;  // sent for POST
        // The largest answer body taken (-1: any), counted as unpacked; an
        // answer that announces or delivers more is cut off and fails.
        qint64 maxBytes = -1;
        // Bytes received so far and the announced total (-1 when unknown);
        // runs from the run loop once libcurl's turn is over.
        std::function<void(qint64 received, qint64 total)> progress;
    };
    struct Response {
        int status = 0;  // the final HTTP status; 0 when none was read
        QByteArray contentType;
        QByteArray body;
        // Why the exchange did not complete; empty when it did.
        QString error;
    };
    using Handler = std::function<void(Response)>;
    using TransferId = quint64;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    TransferId start(const Request& request, Handler handler);
    // Stops a transfer; its handler never runs. Unknown ids are ignored.
    void cancel(TransferId id);
    int activeTransfers() const { return static_cast<int>(transfers_.size()); }

    // True when a header value would change the shape of the request on the
    // wire (a line break, NUL or other control character; a tab is text).
    static bool isSafeHeaderValue(const QByteArray& value);
    static bool isSafeHeaderName(const QByteArray& name);

  private:
    struct Transfer;
    struct Watch;
    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long milliseconds, void* self);
    static size_t onData(char* data, size_t size, size_t count, void* transfer);
    void reportProgress();
    void watch(int socket, int what);
    void unwatch(int socket);
    void act(int socket, int flags);
    void drive(int socket, int flags);
    void collect();
    void release(Transfer& transfer);

    // Rounds of one run-loop turn that start transfers its handlers began.
    static constexpr int kTurnRounds = 4;

    void* multi_ = nullptr;
    QTimer timer_;
    TransferId nextId_ = 1;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
    std::map<int, std::unique_ptr<Watch>> sockets_;
};
