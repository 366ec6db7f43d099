#include "CurlEngine.h"

#include "Platform/Core/ModuleLoader.h"

#include <QPointer>
#include <QSocketNotifier>

#include <curl/curl.h>

#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

struct CurlEngine::Transfer {
    quint64 id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    QByteArray body;  // must outlive the transfer: libcurl reads it in place
    QByteArray received;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Handler handler;
    qint64 maxBytes = -1;
    bool tooLarge = false;
    std::function<void(qint64, qint64)> progress;
    qint64 reported = -1;  // the received count last reported
    CurlEngine* engine = nullptr;
};

struct CurlEngine::Watch {
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
    // Whether libcurl waits for the socket to turn readable. The read
    // notifier may stay enabled without: see unwatch().
    bool readWanted = false;
};

namespace {

CURLM* multiOf(void* handle) {
    return static_cast<CURLM*>(handle);
}

// A notifier is disabled at once and deleted from the run loop, in case the
// engine goes from inside a socket's own activation.
void retire(std::unique_ptr<QSocketNotifier>& notifier) {
    if (notifier) {
        notifier->setEnabled(false);
        notifier.release()->deleteLater();
    }
}

curl_slist* headerList(const QList<QPair<QByteArray, QByteArray>>& headers) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // "name;" is curl's way to send a header with an empty value ("name:"
        // would remove it).
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        list = curl_slist_append(list, line.constData());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    return curl_slist_append(list, "Expect:");
}

}  // namespace

CurlEngine::CurlEngine() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
    multi_ = curl_multi_init();
    curl_multi_setopt(multiOf(multi_), CURLMOPT_SOCKETFUNCTION, &CurlEngine::onSocket);
    curl_multi_setopt(multiOf(multi_), CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multiOf(multi_), CURLMOPT_TIMERFUNCTION, &CurlEngine::onTimer);
    curl_multi_setopt(multiOf(multi_), CURLMOPT_TIMERDATA, this);
    // Reads share kept connections, and HTTP/2 ones carry several at once.
    curl_multi_setopt(multiOf(multi_), CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    // Kept connections stay when a burst of transfers drains, so the next
    // burst finds them open (libcurl's own limit is four per transfer still
    // running, which closes most of them as the last answers come in). The
    // servers close the idle ones in their own time.
    curl_multi_setopt(multiOf(multi_), CURLMOPT_MAXCONNECTS, kKeptConnections);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    idle_.setSingleShot(true);
    idle_.setInterval(kIdleWatchMs);
    connect(&idle_, &QTimer::timeout, this, [this] { rest(); });
}

CurlEngine::~CurlEngine() {
    while (!transfers_.empty()) {
        release(*transfers_.begin()->second);
    }
    for (auto& [socket, watch] : sockets_) {
        retire(watch->read);
        retire(watch->write);
    }
    sockets_.clear();
    curl_multi_cleanup(multiOf(multi_));
}

void CurlEngine::start(quint64 id, const HttpRequest& request, Handler handler) {
    ++started_;
    idle_.stop();
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->handler = std::move(handler);
    transfer->body = request.body;
    transfer->headers = headerList(request.headers);
    transfer->maxBytes = request.maxBytes;
    transfer->progress = request.progress;
    transfer->engine = this;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    const QByteArray url = request.url;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlEngine::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlEngine::onClose);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/2 where a TLS server offers it, HTTP/1.1 otherwise.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Straight to the server: no proxy taken from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (request.method != "GET") {
        // A fresh connection, closed afterwards: the only case in which
        // libcurl repeats a request by itself is a reused connection. A GET
        // takes a kept connection, where such a repeat is harmless.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.constData());
    } else if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }
    transfers_.emplace(id, std::move(transfer));
    // Adding only arms the timer: the exchange and the handler run later,
    // from the run loop.
    curl_multi_add_handle(multiOf(multi_), easy);
}

void CurlEngine::cancel(quint64 id) {
    const auto it = transfers_.find(id);
    if (it != transfers_.end()) {
        release(*it->second);
        if (transfers_.empty()) {
            idle_.start();
        }
    }
}

void CurlEngine::release(Transfer& transfer) {
    curl_multi_remove_handle(multiOf(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    curl_slist_free_all(transfer.headers);
    moved_.erase(transfer.id);
    transfers_.erase(transfer.id);  // destroys `transfer`
}

size_t CurlEngine::onData(char* data, size_t size, size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const auto bytes = static_cast<qint64>(size) * static_cast<qint64>(count);
    if (transfer->maxBytes >= 0) {
        curl_off_t announced = -1;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > transfer->maxBytes ||
            transfer->received.size() + bytes > transfer->maxBytes) {
            transfer->tooLarge = true;
            return 0;  // libcurl stops the transfer with a write error
        }
    }
    transfer->received.append(data, static_cast<qsizetype>(bytes));
    if (transfer->progress) {
        transfer->engine->moved_.insert(transfer->id);
    }
    return size * count;
}

int CurlEngine::onSocket(void*, int socket, int what, void* self, void*) {
    static_cast<CurlEngine*>(self)->watch(socket, what);
    return 0;
}

int CurlEngine::onClose(void* self, int socket) {
    static_cast<CurlEngine*>(self)->quiet(socket);
    return ::close(socket);
}

int CurlEngine::onTimer(void*, long milliseconds, void* self) {
    auto* transport = static_cast<CurlEngine*>(self);
    if (milliseconds < 0) {
        transport->timer_.stop();
    } else {
        // Never act from inside libcurl: even a zero wait goes through the loop.
        transport->timer_.start(static_cast<int>(milliseconds));
    }
    return 0;
}

void CurlEngine::watch(int socket, int what) {
    if (what == CURL_POLL_REMOVE) {
        unwatch(socket);
        return;
    }
    auto& slot = sockets_[socket];
    if (!slot) {
        slot = std::make_unique<Watch>();
    }
    slot->readWanted = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    if (slot->readWanted && !slot->read) {
        slot->read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        connect(slot->read.get(), &QSocketNotifier::activated, this, [this, socket] {
            const Watch& watch = *sockets_.at(socket);
            if (watch.readWanted) {
                act(socket, CURL_CSELECT_IN);
            } else {
                watch.read->setEnabled(false);  // a kept connection the server closed
            }
        });
    }
    if (slot->readWanted) {
        slot->read->setEnabled(true);  // no cost when it already is
    }
    const bool writeWanted = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (writeWanted && !slot->write) {
        slot->write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        connect(slot->write.get(), &QSocketNotifier::activated, this,
                [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    if (slot->write) {
        slot->write->setEnabled(writeWanted);
    }
}

// A socket libcurl no longer watches keeps its notifiers: kept connections
// leave and rejoin the watch on every exchange, and the next socket with
// that number (the kernel hands out the lowest free one) takes them up
// again. Each enabling or disabling of a notifier wakes the run loop once
// more, so while transfers go on the read notifier stays enabled: an idle
// kept connection turns readable only when the server closes it, and that
// first activation disables it. Once no transfer has been left for
// kIdleWatchMs, rest() turns the idle ones off, so that the loop does not
// poll them while the app is idle; a burst that follows another sooner
// finds them on (a screenful of reads, or a read its answer's handler
// posts for a later turn). The write notifier goes off at once (a socket
// is nearly always writable). Disabling is safe from inside the socket's
// own activation.
void CurlEngine::unwatch(int socket) {
    const auto it = sockets_.find(socket);
    if (it == sockets_.end()) {
        return;
    }
    it->second->readWanted = false;
    if (it->second->write) {
        it->second->write->setEnabled(false);
    }
}

// No transfer left for a while: nothing is read from the kept connections
// until libcurl takes one up again (it checks then that the server has not
// closed it).
void CurlEngine::rest() {
    for (auto& [socket, watch] : sockets_) {
        if (!watch->readWanted && watch->read) {
            watch->read->setEnabled(false);
        }
    }
}

// Called just before libcurl closes a socket: no notifier may watch a
// closed descriptor, nor the next socket given its number.
void CurlEngine::quiet(int socket) {
    unwatch(socket);
    const auto it = sockets_.find(socket);
    if (it != sockets_.end() && it->second->read) {
        it->second->read->setEnabled(false);
    }
}

void CurlEngine::act(int socket, int flags) {
    const QPointer<CurlEngine> alive(this);
    quint64 before = started_;
    drive(socket, flags);
    // Transfers that handlers started in this turn go out now rather than a
    // run-loop turn later, so a chain of reads pays no wake-up per link. A
    // few rounds at most: a handler that always starts another cannot hold
    // the loop.
    for (int round = 0; round < kTurnRounds && alive && started_ != before; ++round) {
        before = started_;
        // This serves the zero wait those starts armed. libcurl takes a
        // time-out action as the timer having fired, and arms it again
        // through onTimer only if it still needs one; left running, it
        // would wake the loop once more per link for nothing.
        timer_.stop();
        drive(CURL_SOCKET_TIMEOUT, 0);
    }
    if (alive && transfers_.empty()) {
        idle_.start();
    }
}

void CurlEngine::drive(int socket, int flags) {
    int running = 0;
    curl_multi_socket_action(multiOf(multi_), socket, flags, &running);
    reportProgress();
    collect();
}

// Only transfers that received data since the last report (onData noted
// them) are looked at, so a turn costs nothing per transfer in flight.
void CurlEngine::reportProgress() {
    if (moved_.empty()) {
        return;
    }
    const std::set<quint64> moved = std::exchange(moved_, {});
    // A handler may cancel transfers: each is looked up again.
    for (const quint64 id : moved) {
        const auto it = transfers_.find(id);
        if (it == transfers_.end() || it->second->tooLarge ||
            it->second->received.size() == it->second->reported) {
            continue;
        }
        Transfer& transfer = *it->second;
        curl_off_t total = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        transfer.reported = transfer.received.size();
        const auto progress = transfer.progress;
        progress(transfer.reported, total);
    }
}

void CurlEngine::collect() {
    std::vector<std::pair<Handler, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) {
            continue;
        }
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        const char* contentType = nullptr;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_TYPE, &contentType);
        response.contentType = QByteArray(contentType);
        response.body = std::move(transfer->received);
        const CURLcode result = message->data.result;
        if (transfer->tooLarge) {
            response.body.clear();
            response.error =
                QStringLiteral("the answer is larger than %1 bytes").arg(transfer->maxBytes);
        } else if (result != CURLE_OK) {
            response.error =
                QString::fromUtf8(transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer
                                                                   : curl_easy_strerror(result));
        }
        finished.emplace_back(std::move(transfer->handler), std::move(response));
        release(*transfer);
    }
    // Handlers run once libcurl is done with this turn: they may start
    // or cancel transfers.
    for (auto& [handler, response] : finished) {
        if (handler) {
            handler(std::move(response));
        }
    }
}

namespace {

std::unique_ptr<HttpEngine> make() {
    return std::make_unique<CurlEngine>();
}

const HttpModule kTable{HttpModule::kVersion, &make};

}  // namespace

extern "C" Q_DECL_EXPORT const void* velamorHttpModule(const platform::ModuleHost*) {
    return &kTable;
}
