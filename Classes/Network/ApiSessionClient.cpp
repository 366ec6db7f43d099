/*
 * Sends the service's HTTP requests through CurlTransport and turns each finished exchange into
 * either an accepted body or an ApiError. sendRequest, sendMultipart and fetchBytes build the
 * address and body, and refuse bad addresses up front. They then hand over to start, which merges
 * the header lines, launches the transfer and posts a time-out task. Whichever of the transfer or
 * the time-out ends first marks a shared State as done and posts the completion to the main queue.
 * The client headers, the session id provider and the configured time-out persist between calls. A
 * preparation (iniHeaders or iniHeadersManager) must run before a request so that headers_ and
 * timeout_ hold current values.
 */
#include "Network/ApiSessionClient.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"

namespace {

// The device's values for the client headers. The name and the vendor
// identifier (kept in a file) are read only by the upload preparation, the
// one that sends them: an ordinary request touches no file.
struct DeviceValues {
    QString osVersion;  // x-platform-version
    QString model;      // x-ua: the generic model name
};

// Read afresh on every call, with nothing cached, so each request carries the current system
// version and model.
DeviceValues deviceValues() {
    return DeviceValues{platform::DeviceInfo::systemVersion(), platform::DeviceInfo::model()};
}

// The channel of the legacy preparation that nothing calls.
constexpr auto kLegacyChannel = "applestore";

// A function-local static is built on first use, so it exists whatever the order of static
// initialisation. It stays empty until setSessionIdProvider installs a provider.
ApiSessionClient::SessionIdProvider& sessionIdProvider() {
    static ApiSessionClient::SessionIdProvider provider;
    return provider;
}

// Preparations copy this value into timeout_, so a change only affects requests prepared after it.
double& configuredTimeout() {
    static double seconds = ApiSessionClient::kDefaultTimeoutSeconds;
    return seconds;
}

// Without a provider this gives a null text. iniHeadersManager then removes x-sid, and iniHeaders
// leaves it unset.
QString currentSessionId() {
    const auto& provider = sessionIdProvider();
    return provider ? provider() : QString();
}

// x-sid, x-name and x-uuid identify the member or the device: they only go
// to the API's own host.
bool isPrivateHeader(const QByteArray& name) {
    return name == "x-sid" || name == "x-name" || name == "x-uuid";
}

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : 80);
}

// If either address is invalid the answer is false, so the private headers are withheld whenever
// apiBaseUrl does not parse.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(a) == effectivePort(b);
}

// Pairs follow the iteration order of Parameters, joined by '&', with only unreserved characters
// left plain. For example, key "a b" with value text "x+y" gives "a%20b=x%2By". Empty parameters
// give an empty array.
QByteArray formEncoded(const Parameters& parameters) {
    QByteArray out;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        if (!out.isEmpty()) {
            out += '&';
        }
        out += QUrl::toPercentEncoding(it.key());
        out += '=';
        out += QUrl::toPercentEncoding(Util::parameterText(it.value()));
    }
    return out;
}

QUrl withQuery(const QString& address, const Parameters& parameters) {
    QByteArray encoded = address.toUtf8();
    const QByteArray query = formEncoded(parameters);
    if (!query.isEmpty()) {
        encoded += encoded.contains('?') ? '&' : '?';
        encoded += query;
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

// "." and ".." segments would be resolved before the request leaves (an
// encoded dot is a dot to the URL parser), so such an address could point
// somewhere else than it says.
bool hasDotSegment(const QUrl& url) {
    // Only whole segments count: "a..b" or ".hidden" pass, and just "." or ".." fail. An empty
    // path splits into one empty segment and passes.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    return segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral(".."));
}

bool acceptedContentType(const QByteArray& contentType) {
    // Drops parameters after ';' and ignores case, so "Application/JSON; charset=utf-8" is
    // accepted. An empty type becomes "" and is not.
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript" ||
           mime == "image/jpeg";
}

// Transport error texts can quote the whole address, whose query carries the
// request's parameters (session ids, passwords): keep the address without it.
QString errorText(QString text, const QUrl& url) {
    const QString bare = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    // The transport may quote the address in any of these three renderings, so each one found is
    // replaced by the bare address.
    for (const QString& form :
         {url.toString(), QString::fromUtf8(url.toEncoded()), url.toDisplayString()}) {
        if (!form.isEmpty()) {
            text.replace(form, bare);
        }
    }
    // Covers texts that quote the query alone, in either encoding, by replacing it with "...".
    if (url.hasQuery()) {
        text.replace(url.query(QUrl::FullyEncoded), QStringLiteral("..."));
        text.replace(url.query(QUrl::FullyDecoded), QStringLiteral("..."));
    }
    return text;
}

// The completion with a transport error, as a task of the main queue.
void failLater(ApiSessionClient::DataCompletion completion, const QString& problem) {
    qCWarning(lcNet).noquote() << "request refused:" << problem;
    // Posted instead of called, so a refused request never completes inside the caller's own call,
    // the same as one that was sent.
    platform::MainQueue::instance().post([completion = std::move(completion), problem]() {
        if (completion) {
            completion(QByteArray(), 0, ApiError::transport(problem));
        }
    });
}

// Escapes the quote, CR and LF so a name can neither close the quoted string nor start a new part
// header. For example, a"b becomes "a%22b".
QByteArray quotedPartName(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QLatin1String("%22"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return '"' + escaped.toUtf8() + '"';
}

// A multipart/form-data body: the text fields, then the file.
QByteArray multipartBody(const QByteArray& boundary, const Parameters& parameters,
                         const std::optional<ApiSessionClient::FilePart>& file) {
    QByteArray body;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quotedPartName(it.key()) + "\r\n\r\n";
        body += Util::parameterText(it.value()).toUtf8() + "\r\n";
    }
    // The file part always comes after every text field, and the boundary line before it opens a
    // new part.
    if (file) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quotedPartName(file->name) +
                "; filename=" + quotedPartName(file->fileName) + "\r\n";
        QByteArray type = file->contentType.toUtf8();
        // An empty content type, or one CurlTransport::isSafeHeaderValue rejects, becomes
        // application/octet-stream rather than failing the upload.
        if (type.isEmpty() || !CurlTransport::isSafeHeaderValue(type)) {
            type = QByteArrayLiteral("application/octet-stream");
        }
        body += "Content-Type: " + type + "\r\n\r\n";
        body += file->data + "\r\n";
    }
    // The closing delimiter carries a trailing "--". Without it the body would end inside an open
    // part.
    body += "--" + boundary + "--\r\n";
    return body;
}

QByteArray randomBoundary() {
    // The 24 bytes are filled as six quint32 values from the system generator, then hex-encoded to
    // 48 characters. No byte stays uninitialised.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / 4);
    return QByteArrayLiteral("velamor-boundary-") + bytes.toHex();
}

// What a finished exchange means to the caller: the accepted body, or why
// it is not accepted.
struct Outcome {
    QByteArray body;
    int status = 0;
    std::optional<ApiError> error;
};

// The checks run in order. Status 0 means no answer. Any status outside 2xx fails next, so 302
// gives a transport error with httpStatus 302. Then comes an error reported after a status, then
// the content type, which is checked only for JSON requests.
Outcome outcomeOf(CurlTransport::Response response, const QUrl& url, bool json) {
    const int status = response.status;
    if (status == 0) {
        const QString why =
            response.error.isEmpty() ? QStringLiteral("no answer") : errorText(response.error, url);
        return {QByteArray(), 0, ApiError::transport(why)};
    }
    if (status < 200 || status > 299) {
        return {QByteArray(), status,
                ApiError::transport(QStringLiteral("HTTP status %1").arg(status), status)};
    }
    // A body shorter than announced, or a connection cut mid-answer.
    if (!response.error.isEmpty()) {
        return {QByteArray(), status, ApiError::transport(errorText(response.error, url), status)};
    }
    if (json) {
        const QByteArray& contentType = response.contentType;
        // A 204 with no body and no content type passes here. deliver later reports its empty body
        // as unreadable.
        const bool emptyUntyped = contentType.isEmpty() && response.body.isEmpty();
        if (!emptyUntyped && !acceptedContentType(contentType)) {
            return {QByteArray(), status,
                    ApiError::transport(QStringLiteral("unaccepted content type \"%1\"")
                                            .arg(QString::fromLatin1(contentType)),
                                        status)};
        }
    }
    return {std::move(response.body), status, std::nullopt};
}

QByteArray acceptLanguage() {
    return Util::acceptLanguage(QLocale::system().uiLanguages());
}

// Rendered as product code/short version (model; system version), and rebuilt for every request.
QByteArray userAgent() {
    const DeviceValues device = deviceValues();
    const auto& config = AppConfig::instance();
    return QStringLiteral("%1/%2 (%3; %4)")
        .arg(config.productCode(), config.shortVersion(), device.model, device.osVersion)
        .toUtf8();
}

}  // namespace

QByteArray ApiSessionClient::encodeForm(const Parameters& parameters) {
    return formEncoded(parameters);
}

ApiSessionClient& ApiSessionClient::sharedClient() {
    static ApiSessionClient* client = new ApiSessionClient;  // lives for the whole process
    return *client;
}

ApiSessionClient::ApiSessionClient() = default;

void ApiSessionClient::setSessionIdProvider(SessionIdProvider provider) {
    sessionIdProvider() = std::move(provider);
}

void ApiSessionClient::setRequestTimeout(double seconds) {
    configuredTimeout() = seconds;
}

double ApiSessionClient::requestTimeout() {
    return configuredTimeout();
}

// Everything but the unreserved characters is percent-encoded, so "a/b?c" becomes "a%2Fb%3Fc".
// Dots are unreserved, which is why ".." survives and refuse must catch it.
QString ApiSessionClient::pathSegment(const QString& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// --- Headers -------------------------------------------------------------------

void ApiSessionClient::setHeader(const QByteArray& name, const QByteArray& value) {
    // A null value is stored as an empty one. header() then returns "" for a header set empty and
    // a null array for one never set. An existing name keeps its position, and a new one goes
    // last.
    const QByteArray text = value.isNull() ? QByteArray("") : value;
    for (auto& header : headers_) {
        if (header.first == name) {
            header.second = text;
            return;
        }
    }
    headers_.append({name, text});
}

void ApiSessionClient::removeHeader(const QByteArray& name) {
    // Removes every entry with that name, not only the first.
    headers_.removeIf([&](const auto& header) { return header.first == name; });
}

QList<QPair<QByteArray, QByteArray>> ApiSessionClient::headers() const {
    return headers_;
}

QByteArray ApiSessionClient::header(const QByteArray& name) const {
    for (const auto& header : headers_) {
        if (header.first == name) {
            return header.second;
        }
    }
    return QByteArray();
}

bool ApiSessionClient::hasHeader(const QByteArray& name) const {
    return std::any_of(headers_.begin(), headers_.end(),
                       [&](const auto& header) { return header.first == name; });
}

// These seven headers are shared by every preparation. x-sid is left to each caller, since the
// preparations treat it differently.
void ApiSessionClient::prepareCommon() {
    const auto& config = AppConfig::instance();
    const DeviceValues device = deviceValues();
    setHeader("x-code", config.productCode().toUtf8());
    setHeader("x-platform", config.platformName().toUtf8());
    setHeader("x-platform-version", device.osVersion.toUtf8());
    setHeader("x-ua", device.model.toUtf8());
    setHeader("x-soft-version", config.shortVersion().toUtf8());
    setHeader("x-api-version", config.apiVersion().toUtf8());
    setHeader("x-fr", config.channel().toUtf8());
}

void ApiSessionClient::iniHeaders() {
    ApiSessionClient& client = sharedClient();
    client.prepareCommon();
    // A blank session id sets nothing, and any x-sid left by an earlier preparation stays.
    const QString sid = currentSessionId();
    if (!Util::isBlank(sid)) {
        client.setHeader("x-sid", sid.toUtf8());
    }
    // start reads timeout_, so the configured time-out only applies once a preparation has copied
    // it here.
    client.timeout_ = configuredTimeout();
}

void ApiSessionClient::iniHeadersManager() {
    ApiSessionClient& client = sharedClient();
    client.prepareCommon();
    client.setHeader("x-name", platform::DeviceInfo::name().toUtf8());
    client.setHeader("x-uuid", platform::DeviceInfo::vendorIdentifier().toUtf8());
    const QString sid = currentSessionId();
    // Only a null id removes the header. An empty, non-null id is sent as an empty x-sid.
    if (sid.isNull()) {
        client.removeHeader("x-sid");
    } else {
        client.setHeader("x-sid", sid.toUtf8());
    }
    client.timeout_ = configuredTimeout();
}

void ApiSessionClient::iniHeaders(const QString& sid) {
    ApiSessionClient& client = sharedClient();
    client.prepareCommon();
    client.setHeader("x-sid", sid.toUtf8());
    // This overrides the x-fr value prepareCommon has just set, and leaves timeout_ as the last
    // preparation left it.
    client.setHeader("x-fr", kLegacyChannel);
}

// --- Transport -------------------------------------------------------------------

bool ApiSessionClient::requestHeaders(const QUrl& url,
                                      QList<QPair<QByteArray, QByteArray>>& lines) const {
    // Both lines are computed per request and never stored in headers_.
    lines = {qMakePair(QByteArrayLiteral("Accept-Language"), acceptLanguage()),
             qMakePair(QByteArrayLiteral("User-Agent"), userAgent())};
    // The target is compared with apiBaseUrl on every request, so the private headers follow the
    // address and not the preparation.
    const bool ownHost = sameOrigin(url, QUrl(AppConfig::instance().apiBaseUrl()));
    for (const auto& [name, value] : headers_) {
        if (ownHost || !isPrivateHeader(name)) {
            lines.append({name, value});
        }
    }
    // All lines are checked, the two computed ones included, and one bad line refuses the whole
    // request.
    return std::all_of(lines.begin(), lines.end(), [](const auto& line) {
        return CurlTransport::isSafeHeaderName(line.first) &&
               CurlTransport::isSafeHeaderValue(line.second);
    });
}

// The completion is passed by reference and moved only when refusing, so after false the caller
// still owns it.
bool ApiSessionClient::refuse(const QUrl& url, DataCompletion& completion) {
    QString problem;
    if (!url.isValid() || url.host().isEmpty()) {
        problem = QStringLiteral("not a valid address");
    } else if (hasDotSegment(url)) {
        problem = QStringLiteral("the address has a \".\" or \"..\" segment");
    } else {
        return false;
    }
    failLater(std::move(completion), problem);
    return true;
}

void ApiSessionClient::sendRequest(Method method, const QString& url, const Parameters& parameters,
                                   DataCompletion completion) {
    // POST keeps its parameters in the body, so its address is parsed as given. GET and DELETE
    // carry them in the query.
    const QUrl address = method == Method::Post ? QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode)
                                                : withQuery(url, parameters);
    if (refuse(address, completion)) {
        return;
    }
    CurlTransport::Request request;
    switch (method) {
        case Method::Get:
            request.method = "GET";
            break;
        case Method::Delete:
            request.method = "DELETE";
            break;
        case Method::Post:
            request.method = "POST";
            // Request headers like this one go after the client headers, because start appends
            // them to the computed lines.
            request.headers.append(
                qMakePair(QByteArrayLiteral("Content-Type"),
                          QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8")));
            request.body = formEncoded(parameters);
            break;
    }
    request.maxBytes = kMaxAnswerBytes;
    start(std::move(request), address, true, std::move(completion));
}

void ApiSessionClient::sendMultipart(const QString& url, const Parameters& parameters,
                                     const std::optional<FilePart>& file,
                                     DataCompletion completion) {
    const QUrl address = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (refuse(address, completion)) {
        return;
    }
    // A fresh boundary for each upload makes it unlikely that the file bytes contain it.
    const QByteArray boundary = randomBoundary();
    CurlTransport::Request request;
    request.method = "POST";
    request.headers.append(
        qMakePair(QByteArrayLiteral("Content-Type"),
                  QByteArrayLiteral("multipart/form-data; boundary=") + boundary));
    request.body = multipartBody(boundary, parameters, file);
    request.maxBytes = kMaxAnswerBytes;
    start(std::move(request), address, true, std::move(completion));
}

void ApiSessionClient::fetchBytes(const QString& url, DataCompletion completion,
                                  ProgressHandler progress, qint64 maxBytes,
                                  const QList<QPair<QByteArray, QByteArray>>& extraHeaders) {
    // Parsed in tolerant mode, unlike the strict parsing of the API calls.
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // Other schemes, and addresses with no scheme, fail before any header is prepared.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        failLater(std::move(completion),
                  QStringLiteral("only http and https addresses are fetched"));
        return;
    }
    // fetchBytes is static, so the preparation and the send both work on the shared client.
    iniHeaders();
    ApiSessionClient& client = sharedClient();
    if (refuse(address, completion)) {
        return;
    }
    CurlTransport::Request request;
    for (const auto& [name, value] : extraHeaders) {
        // Any byte below 0x20 (CR, LF and tab included) fails the fetch, as does an empty name.
        const auto unsafe = [](const QByteArray& text) {
            return std::any_of(text.begin(), text.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        };
        if (name.isEmpty() || unsafe(name) || unsafe(value)) {
            failLater(std::move(completion),
                      QStringLiteral("a header holds a line break or another control character"));
            return;
        }
    }
    // A negative limit is clamped to 0 before it reaches the transport.
    request.maxBytes = std::max<qint64>(0, maxBytes);
    request.progress = std::move(progress);
    request.headers = extraHeaders;
    // Passing false skips the content-type check, so any 2xx answer is taken.
    client.start(std::move(request), address, false, std::move(completion));
}

void ApiSessionClient::start(CurlTransport::Request request, const QUrl& url, bool json,
                             DataCompletion completion) {
    QList<QPair<QByteArray, QByteArray>> lines;
    if (!requestHeaders(url, lines)) {
        failLater(std::move(completion),
                  QStringLiteral("a header holds a line break or another control character"));
        return;
    }
    // The per-request headers (Content-Type, extra headers) follow the client lines.
    lines.append(request.headers);
    request.headers = std::move(lines);
    request.url = url.toEncoded();

    // Shared by the transfer callback, the time-out task and finish. done guarantees that only the
    // first of them completes the request.
    struct State {
        bool done = false;
        CurlTransport::TransferId transfer = 0;
        platform::MainQueue::TaskId timer = 0;
        DataCompletion completion;
    };
    auto state = std::make_shared<State>();
    state->completion = std::move(completion);
    // done is set before posting, so whichever side comes second returns without a second
    // completion.
    auto finish = [state](QByteArray body, int status, std::optional<ApiError> error) {
        state->done = true;
        if (error) {
            qCInfo(lcNet).noquote() << "request failed:" << error->message;
        }
        // Completions always run as a task of the main queue, never inline.
        platform::MainQueue::instance().post(
            [state, body = std::move(body), status, error = std::move(error)]() mutable {
                if (state->completion) {
                    // The completion is moved out before it runs, so it can run at most once even
                    // if this task ran twice.
                    auto completion = std::move(state->completion);
                    completion(std::move(body), status, std::move(error));
                }
            });
    };

    state->transfer =
        transport_.start(request, [state, url, json, finish](CurlTransport::Response response) {
            if (state->done) {
                return;
            }
            // Cancelling the timer keeps a finished request from also reporting a time-out.
            platform::MainQueue::instance().cancel(state->timer);
            Outcome outcome = outcomeOf(std::move(response), url, json);
            finish(std::move(outcome.body), outcome.status, std::move(outcome.error));
        });

    // The time-out counts from the call, the wait of a request held back
    // until the first frame included; one that runs out then is never sent.
    const CurlTransport::TransferId transfer = state->transfer;
    state->timer =
        platform::MainQueue::instance().postAfter(timeout_, [this, state, transfer, finish] {
            if (state->done) {
                return;
            }
            // If the cancelled transfer's callback still arrives, it sees done and returns.
            transport_.cancel(transfer);
            ApiError error = ApiError::transport(QStringLiteral("the request timed out"));
            error.timedOut = true;
            // A time-out reports status 0 with timedOut set, so callers can tell it apart from
            // other transport errors.
            finish(QByteArray(), 0, std::move(error));
        });
}
