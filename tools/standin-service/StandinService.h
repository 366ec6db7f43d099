#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "RequestSignature.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

struct Part {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray data;
};

// One request as the service received it.
struct RecordedRequest {
    QString method;
    QString rawPath;    // as sent, still percent-encoded
    QString path;       // decoded
    Pairs query;        // in the order sent, decoded
    Pairs form;         // url-encoded body fields, in order, decoded
    QList<Part> parts;  // multipart body, in order
    Pairs headers;      // names in lower case
    QByteArray body;
    // The client's port of the connection the request came on: requests
    // that share it came over one kept connection.
    int clientPort = 0;
    bool hasSignature = false;
    bool signatureOk = false;

    QString header(const QString& name) const;
    bool hasHeader(const QString& name) const;
    // Query, form fields and multipart text fields (parts without a file name).
    Pairs parameters() const;
    QString param(const QString& key) const;
    bool hasParam(const QString& key) const;
    QStringList paramKeys() const;
};

struct Reply {
    QByteArray body = QByteArrayLiteral("{\"error\":0}");
    int status = 200;
    QString contentType = QStringLiteral("application/json");
    int delayMs = 0;
    bool drop = false;    // start an answer, then close the connection mid-way
    bool hangUp = false;  // read the request, close the connection, send no byte
    // Further answer headers ("Content-Encoding" for a body packed by the test).
    QList<QPair<QByteArray, QByteArray>> headers;
    // When above 0: a chunked body of this many bytes of `body` repeated (a
    // page larger than memory), one chunk every `dripMs` milliseconds.
    qint64 streamBytes = 0;
    int dripMs = 0;

    static Reply json(const QByteArray& body, int status = 200);
    static Reply text(const QByteArray& body, const QString& contentType, int status = 200);
    static Reply dropped();
    static Reply hungUp();
    static Reply delayed(int delayMs, const QByteArray& body = QByteArrayLiteral("{\"error\":0}"));
    // `bytes` of `pattern` repeated, sent in chunks `dripMs` apart.
    static Reply streamed(qint64 bytes, const QByteArray& pattern, const QString& contentType,
                          int dripMs = 0);
};

// How an answer body travels: as it is, or packed as the client accepts.
enum class Packing { None, Brotli, Gzip };

// A real HTTP server on 127.0.0.1 that stands in for the service: it answers
// what it is told to, records every request and checks its signature. Like a
// real server it packs text and JSON answers (brotli or gzip, as the client
// accepts); a body is packed once and the packed bytes reused while it is
// answered again. A reply whose headers already name a Content-Encoding goes
// out exactly as given.
class StandinService {
  public:
    explicit StandinService(QString salt);
    ~StandinService();
    StandinService(const StandinService&) = delete;
    StandinService& operator=(const StandinService&) = delete;

    // Whether a connection may carry more than one request, as a real server
    // keeps it open (taken by the next start). Off by default: every answer
    // closes its connection.
    void setKeepAlive(bool keep) { keepAlive_ = keep; }
    // Binds 127.0.0.1 (a free port when port is 0) and serves on a thread.
    bool start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0);
    void stop();
    int port() const { return port_; }
    QString baseUrl() const;

    // What to answer. `path` is matched against the raw path, then the
    // decoded one; a path ending in '*' matches by prefix. `method` "*" is any.
    void answer(const QString& method, const QString& path, const Reply& reply);
    // A handler that builds the answer from the request.
    void answerWith(const QString& method, const QString& path,
                    std::function<Reply(const RecordedRequest&)> handler);
    // The first request to the address is read and its connection closed
    // without a byte of answer; any repeat gets `repeat`.
    void hangUpOnce(const QString& method, const QString& path, const Reply& repeat);
    // What unmatched requests get (by default 404 with an error object).
    void setFallback(const Reply& reply);
    // Keys that travel with a request to `path` but are not part of what the
    // client signs (a fixed query in an address).
    void setUnsignedKeys(const QString& path, const QStringList& keys);
    void setSalt(const QString& salt);

    QList<RecordedRequest> requests() const;
    int requestCount() const;
    RecordedRequest lastRequest() const;
    void clearRequests();
    // Bytes of streamed bodies written to the sockets so far.
    qint64 streamedBytes() const { return streamed_.load(); }

  private:
    struct Route {
        QString method;
        QString path;
        std::function<Reply(const RecordedRequest&)> handler;
    };
    void handle(const httplib::Request& req, httplib::Response& res, RecordedRequest record);
    void streamBody(const Reply& reply, httplib::Response& res);
    void sendBody(const httplib::Request& req, const Reply& reply, httplib::Response& res);
    // `body` packed, from the cache when it was packed before; null when
    // packing fails.
    QByteArray packedOnce(const QByteArray& body, Packing packing);
    bool matches(const QString& pattern, const RecordedRequest& record) const;
    // Waits up to `ms` milliseconds or until the service stops; true when it
    // stopped.
    bool waitForStop(int ms);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool keepAlive_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    QString salt_;
    QList<Route> routes_;
    Reply fallback_;
    QHash<QString, QStringList> unsignedKeys_;
    QList<RecordedRequest> requests_;
    static constexpr qsizetype kPackedCacheSize = 64;
    std::mutex packMutex_;
    std::atomic<qint64> streamed_{0};
    QHash<QByteArray, QByteArray> packedBrotli_;
    QHash<QByteArray, QByteArray> packedGzip_;
};

// Splits "a=1&b=2" into decoded pairs ('+' is a space, %XX a byte, UTF-8).
Pairs decodeForm(const QByteArray& text);

}  // namespace standin
