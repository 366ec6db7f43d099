#include "StandinService.h"

#include <brotli/encode.h>
#include <httplib.h>
#include <zlib.h>

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace standin {

namespace {

// How long a connection may stay silent before the server gives up on it:
// longer than any client time-out.
constexpr time_t kClientPatienceSeconds = 60;

// The local port of socket `fd` when it is an IPv4 socket, else -1.
int localPortOf(int fd) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
        local.ss_family != AF_INET) {
        return -1;
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&local)->sin_port);
}

// The peer's port of connected IPv4 socket `fd`, else -1.
int peerPortOf(int fd) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        peer.ss_family != AF_INET) {
        return -1;
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
}

// Calls `visit` with every open descriptor of the process whose local port
// is `port`, until it answers false.
template <typename Visit>
void forEachSocketOn(int port, Visit visit) {
    const long maxFd = sysconf(_SC_OPEN_MAX);
    for (int fd = 0; fd < maxFd && fd < 65536; ++fd) {
        if (localPortOf(fd) == port && !visit(fd)) {
            return;
        }
    }
}

// Closes the server's end of the connection a request came in on (found by
// its two ports), so that the client reads nothing at all.
void closeConnectionOf(const httplib::Request& req) {
    forEachSocketOn(req.local_port, [&req](int fd) {
        if (peerPortOf(fd) != req.remote_port) {
            return true;
        }
        ::shutdown(fd, SHUT_RDWR);
        return false;
    });
}

// Shuts down every connection the server accepted on `port` (each found by
// its local port and a peer), so that threads waiting on idle kept
// connections end at once.
void closeConnectionsOn(int port) {
    forEachSocketOn(port, [](int fd) {
        if (peerPortOf(fd) >= 0) {
            ::shutdown(fd, SHUT_RDWR);
        }
        return true;
    });
}

// Lets the listening socket on `port` queue as many connections as the
// system allows (the server library asks for 5): a burst of clients
// connecting at once is then served, not dropped and retried a second later.
void widenBacklogOn(int port) {
    forEachSocketOn(port, [](int fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening) {
            ::listen(fd, SOMAXCONN);
        }
        return true;
    });
}

// The answer types the server library would pack (it packs whatever of these
// a client accepts, on every answer).
bool packable(const QString& contentType) {
    return (contentType.startsWith(QLatin1String("text/")) &&
            contentType != QLatin1String("text/event-stream")) ||
           contentType == QLatin1String("image/svg+xml") ||
           contentType == QLatin1String("application/javascript") ||
           contentType == QLatin1String("application/json") ||
           contentType == QLatin1String("application/xml") ||
           contentType == QLatin1String("application/xhtml+xml");
}

// The packing the server library would choose for the request: brotli
// before gzip, by a plain look at Accept-Encoding.
Packing packingFor(const httplib::Request& req) {
    const std::string accepted = req.get_header_value("Accept-Encoding");
    if (accepted.find("br") != std::string::npos) {
        return Packing::Brotli;
    }
    if (accepted.find("gzip") != std::string::npos) {
        return Packing::Gzip;
    }
    return Packing::None;
}

// `body` packed with brotli's or zlib's default settings; empty when it fails.
QByteArray pack(const QByteArray& body, Packing packing) {
    if (packing == Packing::Brotli) {
        size_t size = BrotliEncoderMaxCompressedSize(size_t(body.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        if (size == 0 || !BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW,
                                                BROTLI_DEFAULT_MODE, size_t(body.size()),
                                                reinterpret_cast<const uint8_t*>(body.constData()),
                                                &size, reinterpret_cast<uint8_t*>(out.data()))) {
            return QByteArray();
        }
        out.truncate(qsizetype(size));
        return out;
    }
    z_stream stream{};
    // 31: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return QByteArray();
    }
    QByteArray out(qsizetype(deflateBound(&stream, uLong(body.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// Sends `bytes` as they are: the library packs only bodies it holds itself,
// not those of a provider of known length.
void sendAsIs(httplib::Response& res, const QByteArray& bytes, const QString& contentType) {
    const auto shared = std::make_shared<const std::string>(bytes.toStdString());
    res.set_content_provider(shared->size(), contentType.toStdString(),
                             [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return sink.write(shared->data() + offset, length);
                             });
}

QString fromStd(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QByteArray percentDecode(QByteArray text) {
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

}  // namespace

Pairs decodeForm(const QByteArray& text) {
    Pairs pairs;
    if (text.isEmpty()) {
        return pairs;
    }
    for (const QByteArray& item : text.split('&')) {
        if (item.isEmpty()) {
            continue;
        }
        const qsizetype eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        pairs.append(
            {QString::fromUtf8(percentDecode(key)), QString::fromUtf8(percentDecode(value))});
    }
    return pairs;
}

// --- RecordedRequest -------------------------------------------------------

QString RecordedRequest::header(const QString& name) const {
    const QString lower = name.toLower();
    for (const auto& [key, value] : headers) {
        if (key == lower)
            return value;
    }
    return QString();
}

bool RecordedRequest::hasHeader(const QString& name) const {
    const QString lower = name.toLower();
    for (const auto& pair : headers) {
        if (pair.first == lower)
            return true;
    }
    return false;
}

Pairs RecordedRequest::parameters() const {
    Pairs all = query;
    all += form;
    for (const Part& part : parts) {
        if (part.fileName.isEmpty()) {
            all.append({part.name, QString::fromUtf8(part.data)});
        }
    }
    return all;
}

QString RecordedRequest::param(const QString& key) const {
    for (const auto& [k, v] : parameters()) {
        if (k == key)
            return v;
    }
    return QString();
}

bool RecordedRequest::hasParam(const QString& key) const {
    for (const auto& pair : parameters()) {
        if (pair.first == key)
            return true;
    }
    return false;
}

QStringList RecordedRequest::paramKeys() const {
    QStringList keys;
    for (const auto& pair : parameters())
        keys << pair.first;
    return keys;
}

// --- Reply -------------------------------------------------------------------

Reply Reply::json(const QByteArray& body, int status) {
    Reply reply;
    reply.body = body;
    reply.status = status;
    return reply;
}

Reply Reply::text(const QByteArray& body, const QString& contentType, int status) {
    Reply reply;
    reply.body = body;
    reply.contentType = contentType;
    reply.status = status;
    return reply;
}

Reply Reply::dropped() {
    Reply reply;
    reply.drop = true;
    return reply;
}

Reply Reply::hungUp() {
    Reply reply;
    reply.hangUp = true;
    return reply;
}

Reply Reply::delayed(int delayMs, const QByteArray& body) {
    Reply reply;
    reply.body = body;
    reply.delayMs = delayMs;
    return reply;
}

Reply Reply::streamed(qint64 bytes, const QByteArray& pattern, const QString& contentType,
                      int dripMs) {
    Reply reply;
    reply.body = pattern;
    reply.contentType = contentType;
    reply.streamBytes = bytes;
    reply.dripMs = dripMs;
    return reply;
}

// --- StandinService ---------------------------------------------------------

StandinService::StandinService(QString salt) : salt_(std::move(salt)) {
    fallback_ = Reply::json(
        QByteArrayLiteral("{\"error\":-404,\"error_reason\":\"no such address\"}"), 404);
}

StandinService::~StandinService() {
    stop();
}

QString StandinService::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

bool StandinService::start(const QString& host, int port) {
    server_ = std::make_unique<httplib::Server>();
    if (keepAlive_) {
        // Each kept connection holds a thread while it waits for its next
        // request: enough threads for a hundred clients at once.
        server_->set_keep_alive_max_count(1000000);
        // An answer's parts leave at once, not held back until the client
        // acknowledges the first (which it delays on a kept connection).
        server_->set_tcp_nodelay(true);
        server_->new_task_queue = [] { return new httplib::ThreadPool(128); };
    } else {
        // One request per connection: a stop never waits on an idle keep-alive.
        server_->set_keep_alive_max_count(1);
    }
    // A client on a loaded machine can be held up for seconds between
    // connecting and sending, or between two reads of an answer: the server
    // waits as long as a client's own time-out would, and a stop shuts the
    // waiting connections down instead of waiting them out.
    server_->set_keep_alive_timeout(kClientPatienceSeconds);
    server_->set_read_timeout(kClientPatienceSeconds, 0);
    server_->set_write_timeout(kClientPatienceSeconds, 0);
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    auto plain = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record;
        handle(req, res, std::move(record));
    };
    auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) {
        RecordedRequest record;
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& file) {
                    record.parts.append({fromStd(file.name), fromStd(file.filename),
                                         fromStd(file.content_type), QByteArray()});
                    return true;
                },
                [&](const char* data, size_t length) {
                    if (!record.parts.isEmpty()) {
                        record.parts.last().data.append(data, qsizetype(length));
                    }
                    return true;
                });
        } else {
            reader([&](const char* data, size_t length) {
                record.body.append(data, qsizetype(length));
                return true;
            });
        }
        handle(req, res, std::move(record));
    };
    server_->Get(".*", plain);
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
    server_->Patch(".*", withBody);
    server_->Delete(".*", withBody);

    if (port == 0) {
        port_ = server_->bind_to_any_port(host.toStdString());
    } else {
        port_ = server_->bind_to_port(host.toStdString(), port) ? port : -1;
    }
    if (port_ <= 0) {
        server_.reset();
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    widenBacklogOn(port_);
    return true;
}

void StandinService::stop() {
    if (!server_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    closeConnectionsOn(port_);
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

void StandinService::answer(const QString& method, const QString& path, const Reply& reply) {
    answerWith(method, path, [reply](const RecordedRequest&) { return reply; });
}

void StandinService::answerWith(const QString& method, const QString& path,
                                std::function<Reply(const RecordedRequest&)> handler) {
    std::lock_guard lock(mutex_);
    // Newer routes win over older ones for the same address.
    routes_.prepend(Route{method.toUpper(), path, std::move(handler)});
}

void StandinService::hangUpOnce(const QString& method, const QString& path, const Reply& repeat) {
    auto first = std::make_shared<std::atomic<bool>>(true);
    answerWith(method, path, [first, repeat](const RecordedRequest&) {
        return first->exchange(false) ? Reply::hungUp() : repeat;
    });
}

void StandinService::setFallback(const Reply& reply) {
    std::lock_guard lock(mutex_);
    fallback_ = reply;
}

void StandinService::setUnsignedKeys(const QString& path, const QStringList& keys) {
    std::lock_guard lock(mutex_);
    unsignedKeys_.insert(path, keys);
}

void StandinService::setSalt(const QString& salt) {
    std::lock_guard lock(mutex_);
    salt_ = salt;
}

QList<RecordedRequest> StandinService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int StandinService::requestCount() const {
    std::lock_guard lock(mutex_);
    return int(requests_.size());
}

RecordedRequest StandinService::lastRequest() const {
    std::lock_guard lock(mutex_);
    return requests_.isEmpty() ? RecordedRequest() : requests_.last();
}

void StandinService::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool StandinService::matches(const QString& pattern, const RecordedRequest& record) const {
    if (pattern.endsWith(QLatin1Char('*'))) {
        const QString prefix = pattern.chopped(1);
        return record.rawPath.startsWith(prefix) || record.path.startsWith(prefix);
    }
    return record.rawPath == pattern || record.path == pattern;
}

void StandinService::handle(const httplib::Request& req, httplib::Response& res,
                            RecordedRequest record) {
    record.method = fromStd(req.method);
    record.clientPort = req.remote_port;
    const QByteArray target = QByteArray::fromStdString(req.target);
    const qsizetype question = target.indexOf('?');
    record.rawPath = QString::fromUtf8(question < 0 ? target : target.left(question));
    record.path = QString::fromUtf8(QByteArray::fromPercentEncoding(record.rawPath.toUtf8()));
    if (question >= 0) {
        record.query = decodeForm(target.mid(question + 1));
    }
    for (const auto& [name, value] : req.headers) {
        record.headers.append({fromStd(name).toLower(), fromStd(value)});
    }
    const QString contentType = record.header(QStringLiteral("content-type"));
    if (contentType.startsWith(QLatin1String("application/x-www-form-urlencoded"))) {
        record.form = decodeForm(record.body);
    }

    std::function<Reply(const RecordedRequest&)> handler;
    {
        std::lock_guard lock(mutex_);
        Pairs signedPairs = record.parameters();
        for (const auto& pair : signedPairs) {
            if (pair.first == QLatin1String("hash"))
                record.hasSignature = true;
        }
        for (auto it = unsignedKeys_.constBegin(); it != unsignedKeys_.constEnd(); ++it) {
            if (matches(it.key(), record)) {
                signedPairs.erase(
                    std::remove_if(signedPairs.begin(), signedPairs.end(),
                                   [&](const auto& p) { return it->contains(p.first); }),
                    signedPairs.end());
            }
        }
        record.signatureOk = verifySignature(signedPairs, salt_);
        for (const Route& route : routes_) {
            if ((route.method == QLatin1String("*") || route.method == record.method) &&
                matches(route.path, record)) {
                handler = route.handler;
                break;
            }
        }
        requests_.append(record);
    }
    const Reply reply = handler ? handler(record) : [this] {
        std::lock_guard lock(mutex_);
        return fallback_;
    }();

    if (reply.delayMs > 0) {
        waitForStop(reply.delayMs);
    }
    if (reply.hangUp) {
        closeConnectionOf(req);
        return;
    }
    if (reply.drop) {
        // Start a chunked body, then give up mid-way: the client sees the
        // connection close before the answer is complete.
        res.set_chunked_content_provider("application/json",
                                         [](size_t offset, httplib::DataSink& sink) {
                                             if (offset == 0) {
                                                 sink.write("{\"error\":", 9);
                                                 return true;
                                             }
                                             return false;
                                         });
        return;
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        res.set_header(name.toStdString(), value.toStdString());
    }
    if (reply.streamBytes > 0 && !reply.body.isEmpty()) {
        streamBody(reply, res);
        return;
    }
    sendBody(req, reply, res);
}

void StandinService::sendBody(const httplib::Request& req, const Reply& reply,
                              httplib::Response& res) {
    const auto packedBy = [&reply] {
        for (const auto& header : reply.headers) {
            if (header.first.compare("Content-Encoding", Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    };
    if (reply.body.isEmpty()) {
        res.set_content(std::string(), reply.contentType.toStdString());
        return;
    }
    // A body the test packed itself goes out as it is.
    const Packing packing = packingFor(req);
    if (packedBy() || packing == Packing::None || !packable(reply.contentType)) {
        sendAsIs(res, reply.body, reply.contentType);
        return;
    }
    const QByteArray packed = packedOnce(reply.body, packing);
    if (packed.isNull()) {
        sendAsIs(res, reply.body, reply.contentType);
        return;
    }
    res.set_header("Content-Encoding", packing == Packing::Brotli ? "br" : "gzip");
    sendAsIs(res, packed, reply.contentType);
}

QByteArray StandinService::packedOnce(const QByteArray& body, Packing packing) {
    auto& cache = packing == Packing::Brotli ? packedBrotli_ : packedGzip_;
    {
        std::lock_guard lock(packMutex_);
        const auto it = cache.constFind(body);
        if (it != cache.constEnd()) {
            return *it;
        }
    }
    QByteArray packed = pack(body, packing);
    std::lock_guard lock(packMutex_);
    if (cache.size() >= kPackedCacheSize) {
        cache.clear();
    }
    cache.insert(body, packed);
    return packed;
}

void StandinService::streamBody(const Reply& reply, httplib::Response& res) {
    // Chunks of the pattern repeated, made as they go out.
    const qsizetype repeats = std::max<qsizetype>(1, (64 * 1024) / reply.body.size());
    const std::string chunk = reply.body.repeated(repeats).toStdString();
    const qint64 total = reply.streamBytes;
    const int dripMs = reply.dripMs;
    res.set_chunked_content_provider(
        reply.contentType.toStdString(),
        [this, chunk, total, dripMs](size_t offset, httplib::DataSink& sink) {
            if (qint64(offset) >= total) {
                sink.done();
                return true;
            }
            if (dripMs > 0 && waitForStop(dripMs)) {
                return false;
            }
            const qint64 size = std::min<qint64>(qint64(chunk.size()), total - qint64(offset));
            if (!sink.write(chunk.data(), size_t(size))) {
                return false;
            }
            streamed_ += size;
            return true;
        });
}

bool StandinService::waitForStop(int ms) {
    std::unique_lock lock(mutex_);
    return stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

}  // namespace standin
