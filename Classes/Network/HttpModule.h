#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// One HTTP exchange as CurlTransport hands it to its engine.
struct HttpRequest {
    QByteArray method = "GET";  // GET, POST or DELETE
    QByteArray url;             // fully encoded
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;  // sent for POST
    // The largest answer body taken (-1: any), counted as unpacked; an
    // answer that announces or delivers more is cut off and fails.
    qint64 maxBytes = -1;
    // Bytes received so far and the announced total (-1 when unknown);
    // runs from the run loop once the engine's turn is over.
    std::function<void(qint64 received, qint64 total)> progress;
};

struct HttpResponse {
    int status = 0;  // the final HTTP status; 0 when none was read
    QByteArray contentType;
    QByteArray body;
    // Why the exchange did not complete; empty when it did.
    QString error;
};

// The exchanges on the wire, in the HTTP module (libvelamor-http.so), which
// holds the code linking libcurl. Lives on the main thread and is driven by
// its run loop; owned by CurlTransport, which gives each exchange an id
// unique for the engine's life. The handler of an exchange runs once, from
// the run loop (never inside start()), unless the exchange was cancelled
// first; destroying the engine cancels every exchange.
class HttpEngine {
  public:
    using Handler = std::function<void(HttpResponse)>;

    HttpEngine() = default;
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;
    virtual ~HttpEngine() = default;

    virtual void start(quint64 id, const HttpRequest& request, Handler handler) = 0;
    // Unknown ids are ignored.
    virtual void cancel(quint64 id) = 0;
};

// The functions of the HTTP module.
struct HttpModule {
    static constexpr const char* kModule = "http";
    static constexpr const char* kEntry = "velamorHttpModule";
    static constexpr int kVersion = 1;

    int version;
    std::unique_ptr<HttpEngine> (*make)();
};
