#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Models/Record.h"
#include "Network/ApiError.h"
#include "Network/CurlTransport.h"
#include "Network/Parameters.h"
#include "Network/Util.h"

class QUrl;

// The one HTTP client of the service. Requests start on the main thread, and
// every completion runs as a task of platform::MainQueue, exactly once, with
// either a record or an error. Each call reaches the server at most once:
// no retries (not even when the server closes the connection unanswered), no
// answer cache, no redirects (a 3xx answer is a transport error). A header
// value holding a line break or another control character fails the request
// as a transport error before anything is sent.
//
// The client headers live on the client and persist between requests: each
// preparation (iniHeaders / iniHeadersManager) overwrites the headers it sets
// and leaves the others as they were. The headers that identify the member or
// the device (x-sid, x-name, x-uuid) only ever go to the API's own host
// (scheme, host and port of AppConfig::apiBaseUrl); a request to any other
// host leaves them out.
//
// An operation of HttpClientUtil is one call of the generic road, written
// from its row of the operation table (Network/Endpoints.h):
//
//     OPERATION(getPrivacy, Get, get_API_PRIVACY, ModeUser)
//
// becomes
//
//     void HttpClientUtil::getPrivacy(Parameters& parameters,
//                                     ApiSessionClient::Completion<ModeUser> completion) {
//         ApiSessionClient::send<ModeUser>(ApiSessionClient::Method::Get,
//                                          Constants::get_API_PRIVACY(), parameters,
//                                          std::move(completion));
//     }
//
// To drop a completion once the screen or view it reports on is gone, bind
// it: platform::boundTo(owner, completion) converts to Completion<R>.
class ApiSessionClient : public QObject {
    Q_OBJECT
  public:
    enum class Method { Get, Post, Delete };
    // Which preparation a multipart upload gets: the ordinary header set, or
    // the upload set (x-name, x-uuid, x-sid whatever the session id is).
    enum class HeaderSet { Ordinary, Upload };

    struct FilePart {
        QString name = QStringLiteral("file");
        QString fileName;
        QString contentType;
        QByteArray data;
    };

    template <typename R>
    using Completion = std::function<void(std::optional<R> record, std::optional<ApiError> error)>;
    // The body and HTTP status of an accepted answer, or the error.
    using DataCompletion =
        std::function<void(QByteArray body, int httpStatus, std::optional<ApiError> error)>;
    // Bytes received so far and the announced total (-1 when unknown).
    using ProgressHandler = std::function<void(qint64 received, qint64 total)>;
    // The session id for x-sid; a null text means "no session id".
    using SessionIdProvider = std::function<QString()>;

    static constexpr double kDefaultTimeoutSeconds = 30;
    // The largest body fetchBytes takes unless told otherwise.
    static constexpr qint64 kDefaultFetchLimit = qint64(8) * 1024 * 1024;
    // The largest JSON answer taken, counted as unpacked (a compressed answer
    // counts by what it unpacks to); a larger one fails as a transport error.
    static constexpr qint64 kMaxAnswerBytes = qint64(4) * 1024 * 1024;

    static ApiSessionClient& sharedClient();

    // Requests and fetches sent and not yet answered (their completions may
    // still wait on the main queue).
    int requestsInFlight() const { return transport_.activeTransfers(); }

    // Prepares the shared client for an ordinary request: the eight client
    // headers (x-sid only when the session id is not blank) and the time-out.
    static void iniHeaders();
    // The same for an upload, with x-name and x-uuid, and x-sid set whatever
    // the session id is (none removes the header, an empty one is sent empty).
    static void iniHeadersManager();
    // Sets x-sid unconditionally and x-fr to "applestore"; no time-out.
    static void iniHeaders(const QString& sid);

    // Where x-sid comes from (UsersManager installs its getSid).
    static void setSessionIdProvider(SessionIdProvider provider);
    // The time-out a preparation sets (30 s unless a test shortens it).
    static void setRequestTimeout(double seconds);
    static double requestTimeout();

    // An id as one percent-encoded path segment, for the addresses that end
    // in '/': "/", "?", "#" and "%" in an id cannot change the target. Use it
    // for every id appended to an address. (An id of only dots would still
    // name a folder; the client refuses any address with a "." or ".."
    // segment with a transport error, without sending it.)
    static QString pathSegment(const QString& id);

    // The parameters as sent in a query or form body: every byte but the
    // unreserved ones percent-encoded ('+' as %2B, space as %20), so the
    // server decodes exactly the signed values.
    static QByteArray encodeForm(const Parameters& parameters);

    // --- The generic road: prepare, sign (in the caller's dictionary), send,
    // decode into R.
    template <typename R>
    static void send(Method method, const QString& url, Parameters& parameters,
                     Completion<R> completion);
    // Multipart POST: the signed parameters as text fields, then the file
    // (none: text fields only).
    template <typename R>
    static void upload(const QString& url, Parameters& parameters,
                       const std::optional<FilePart>& file, HeaderSet headers,
                       Completion<R> completion);

    // Fetches the bytes at an http or https address (pictures, files) with
    // the ordinary header set, prepared as for any request: x-sid and the
    // device headers only reach the API's own host. Any 2xx answer is taken,
    // whatever its content type. An answer that announces or delivers more
    // than maxBytes is cut off and fails; another scheme fails without a
    // request. Progress reports run on the main thread while bytes arrive;
    // the completion runs once, as a task of the main queue. `extraHeaders`
    // go with this one request only, to whatever host it goes to; a name or
    // value with a control character fails the fetch without a request.
    static void fetchBytes(const QString& url, DataCompletion completion,
                           ProgressHandler progress = {}, qint64 maxBytes = kDefaultFetchLimit,
                           const QList<QPair<QByteArray, QByteArray>>& extraHeaders = {});

    // --- The transport under the road: sends already signed parameters with
    // the headers as they are now. Accepts 2xx answers of a JSON content type
    // (or image/jpeg) of at most kMaxAnswerBytes and hands on their body.
    void sendRequest(Method method, const QString& url, const Parameters& parameters,
                     DataCompletion completion);
    void sendMultipart(const QString& url, const Parameters& parameters,
                       const std::optional<FilePart>& file, DataCompletion completion);

    // The current header set and time-out (as the next request would carry to
    // the API host).
    QList<QPair<QByteArray, QByteArray>> headers() const;
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    double timeoutInterval() const { return timeout_; }
    // Forgets every client header (a test starts from a fresh client).
    void clearHeaders() { headers_.clear(); }

    // Decodes an accepted answer body into R: the rule every caller relies on.
    template <typename R>
    static void deliver(const Completion<R>& completion, const QByteArray& body, int httpStatus,
                        std::optional<ApiError> error);

  private:
    ApiSessionClient();
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    void prepareCommon();
    // The header lines for a request to `url`; false (and nothing sent)
    // when a name or value could change the request's shape on the wire.
    bool requestHeaders(const QUrl& url, QList<QPair<QByteArray, QByteArray>>& lines) const;
    void start(CurlTransport::Request request, const QUrl& url, bool json,
               DataCompletion completion);
    // Completes at once with a transport error for an address that is not
    // valid or holds a "." or ".." segment; true when it did.
    static bool refuse(const QUrl& url, DataCompletion& completion);

    CurlTransport transport_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    double timeout_ = kDefaultTimeoutSeconds;
};

// --- Templates ---------------------------------------------------------------

template <typename R>
void ApiSessionClient::deliver(const Completion<R>& completion, const QByteArray& body,
                               int httpStatus, std::optional<ApiError> error) {
    if (!completion) {
        return;
    }
    if (error) {
        completion(std::nullopt, std::move(error));
        return;
    }
    if (body.trimmed().isEmpty()) {
        completion(std::nullopt,
                   ApiError::unreadable(QStringLiteral("the answer is empty"), httpStatus));
        return;
    }
    std::optional<R> result;
    QString jsonError;
    switch (record::decodeAnswer(body, result, &jsonError)) {
        case record::Decoding::Decoded:
            completion(std::move(result), std::nullopt);
            return;
        case record::Decoding::NotJson:
            completion(std::nullopt,
                       ApiError::transport(QStringLiteral("the answer is not JSON: ") + jsonError,
                                           httpStatus));
            return;
        case record::Decoding::NotObject:
            completion(std::nullopt,
                       ApiError::unreadable(QStringLiteral("the answer is not a JSON object"),
                                            httpStatus));
            return;
        case record::Decoding::NotDecodable:
            completion(
                std::nullopt,
                ApiError::unreadable(QStringLiteral("the answer could not be read"), httpStatus));
            return;
    }
}

template <typename R>
void ApiSessionClient::send(Method method, const QString& url, Parameters& parameters,
                            Completion<R> completion) {
    iniHeaders();
    Util::getParameters(parameters);
    sharedClient().sendRequest(method, url, parameters,
                               [completion = std::move(completion)](QByteArray body, int status,
                                                                    std::optional<ApiError> error) {
                                   deliver<R>(completion, body, status, std::move(error));
                               });
}

template <typename R>
void ApiSessionClient::upload(const QString& url, Parameters& parameters,
                              const std::optional<FilePart>& file, HeaderSet headers,
                              Completion<R> completion) {
    if (headers == HeaderSet::Upload) {
        iniHeadersManager();
    } else {
        iniHeaders();
    }
    Util::getParameters(parameters);
    sharedClient().sendMultipart(url, parameters, file,
                                 [completion = std::move(completion)](
                                     QByteArray body, int status, std::optional<ApiError> error) {
                                     deliver<R>(completion, body, status, std::move(error));
                                 });
}
