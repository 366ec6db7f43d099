#include "Network/ApiSessionClient.h"

#include <QHttpMultiPart>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"

namespace {

// The device's values for the client headers.
struct DeviceValues {
    QString osVersion;  // x-platform-version
    QString model;      // x-ua: the generic model name
    QString name;       // x-name: the user-visible device name
    QString vendorId;   // x-uuid: vendor identifier as UUID text
};

DeviceValues deviceValues() {
    return DeviceValues{platform::DeviceInfo::systemVersion(), platform::DeviceInfo::model(),
                        platform::DeviceInfo::name(), platform::DeviceInfo::vendorIdentifier()};
}

// The channel of the legacy preparation that nothing calls.
constexpr auto kLegacyChannel = "applestore";

ApiSessionClient::SessionIdProvider& sessionIdProvider() {
    static ApiSessionClient::SessionIdProvider provider;
    return provider;
}

double& configuredTimeout() {
    static double seconds = ApiSessionClient::kDefaultTimeoutSeconds;
    return seconds;
}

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

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(a) == effectivePort(b);
}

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
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    return segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral(".."));
}

bool acceptedContentType(const QByteArray& contentType) {
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript" ||
           mime == "image/jpeg";
}

// Qt's error texts can quote the whole address, whose query carries the
// request's parameters (session ids, passwords): keep the address without it.
QString errorText(const QNetworkReply* reply) {
    QString text = reply->errorString();
    const QUrl url = reply->url();
    const QString bare = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    for (const QString& form :
         {url.toString(), QString::fromUtf8(url.toEncoded()), url.toDisplayString()}) {
        if (!form.isEmpty()) {
            text.replace(form, bare);
        }
    }
    if (url.hasQuery()) {
        text.replace(url.query(QUrl::FullyEncoded), QStringLiteral("..."));
        text.replace(url.query(QUrl::FullyDecoded), QStringLiteral("..."));
    }
    return text;
}

QByteArray acceptLanguage() {
    QStringList parts;
    const QStringList languages = QLocale::system().uiLanguages();
    for (int i = 0; i < languages.size() && i < 6; ++i) {
        parts << QStringLiteral("%1;q=%2").arg(languages[i]).arg(1.0 - 0.1 * i, 0, 'g', 1);
    }
    return parts.join(QStringLiteral(", ")).toUtf8();
}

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

ApiSessionClient::ApiSessionClient() {
    manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager_.setCache(nullptr);
}

void ApiSessionClient::setSessionIdProvider(SessionIdProvider provider) {
    sessionIdProvider() = std::move(provider);
}

void ApiSessionClient::setRequestTimeout(double seconds) {
    configuredTimeout() = seconds;
}

double ApiSessionClient::requestTimeout() {
    return configuredTimeout();
}

QString ApiSessionClient::pathSegment(const QString& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// --- Headers -------------------------------------------------------------------

void ApiSessionClient::setHeader(const QByteArray& name, const QByteArray& value) {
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
    const QString sid = currentSessionId();
    if (!Util::isBlank(sid)) {
        client.setHeader("x-sid", sid.toUtf8());
    }
    client.timeout_ = configuredTimeout();
}

void ApiSessionClient::iniHeadersManager() {
    ApiSessionClient& client = sharedClient();
    client.prepareCommon();
    const DeviceValues device = deviceValues();
    client.setHeader("x-name", device.name.toUtf8());
    client.setHeader("x-uuid", device.vendorId.toUtf8());
    const QString sid = currentSessionId();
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
    client.setHeader("x-fr", kLegacyChannel);
}

// --- Transport -------------------------------------------------------------------

QNetworkRequest ApiSessionClient::makeRequest(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept-Language", acceptLanguage());
    request.setRawHeader("User-Agent", userAgent());
    const bool ownHost = sameOrigin(url, QUrl(AppConfig::instance().apiBaseUrl()));
    for (const auto& [name, value] : headers_) {
        if (ownHost || !isPrivateHeader(name)) {
            request.setRawHeader(name, value);
        }
    }
    return request;
}

bool ApiSessionClient::refuse(const QUrl& url, DataCompletion& completion) {
    QString problem;
    if (!url.isValid() || url.host().isEmpty()) {
        problem = QStringLiteral("not a valid address");
    } else if (hasDotSegment(url)) {
        problem = QStringLiteral("the address has a \".\" or \"..\" segment");
    } else {
        return false;
    }
    qCWarning(lcNet).noquote() << "request refused:" << problem;
    platform::MainQueue::instance().post([completion = std::move(completion), problem]() {
        if (completion) {
            completion(QByteArray(), 0, ApiError::transport(problem));
        }
    });
    return true;
}

void ApiSessionClient::sendRequest(Method method, const QString& url, const Parameters& parameters,
                                   DataCompletion completion) {
    const QUrl address = method == Method::Post ? QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode)
                                                : withQuery(url, parameters);
    if (refuse(address, completion)) {
        return;
    }
    QNetworkReply* reply = nullptr;
    switch (method) {
        case Method::Get:
            reply = manager_.get(makeRequest(address));
            break;
        case Method::Delete:
            reply = manager_.deleteResource(makeRequest(address));
            break;
        case Method::Post: {
            QNetworkRequest request = makeRequest(address);
            request.setHeader(
                QNetworkRequest::ContentTypeHeader,
                QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
            reply = manager_.post(request, formEncoded(parameters));
            break;
        }
    }
    start(reply, true, std::move(completion));
}

void ApiSessionClient::sendMultipart(const QString& url, const Parameters& parameters,
                                     const std::optional<FilePart>& file,
                                     DataCompletion completion) {
    const QUrl address = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (refuse(address, completion)) {
        return;
    }
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto quoted = [](const QString& text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('"'), QLatin1String("%22"));
        escaped.replace(QLatin1Char('\r'), QLatin1String("%0D"));
        escaped.replace(QLatin1Char('\n'), QLatin1String("%0A"));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    };
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          (QStringLiteral("form-data; name=") + quoted(it.key())).toUtf8());
        part.setBody(Util::parameterText(it.value()).toUtf8());
        multipart->append(part);
    }
    if (file) {
        QHttpPart filePart;
        filePart.setRawHeader("Content-Disposition",
                              (QStringLiteral("form-data; name=") + quoted(file->name) +
                               QStringLiteral("; filename=") + quoted(file->fileName))
                                  .toUtf8());
        filePart.setRawHeader("Content-Type", file->contentType.isEmpty()
                                                  ? QByteArrayLiteral("application/octet-stream")
                                                  : file->contentType.toUtf8());
        filePart.setBody(file->data);
        multipart->append(filePart);
    }

    QNetworkReply* reply = manager_.post(makeRequest(address), multipart);
    multipart->setParent(reply);
    start(reply, true, std::move(completion));
}

void ApiSessionClient::download(const QString& url, DataCompletion completion) {
    const QUrl address(url);
    if (refuse(address, completion)) {
        return;
    }
    start(manager_.get(makeRequest(address)), false, std::move(completion));
}

void ApiSessionClient::fetchBytes(const QString& url, DataCompletion completion,
                                  ProgressHandler progress, qint64 maxBytes) {
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        const QString problem = QStringLiteral("only http and https addresses are fetched");
        qCWarning(lcNet).noquote() << "request refused:" << problem;
        platform::MainQueue::instance().post([completion = std::move(completion), problem] {
            if (completion) {
                completion(QByteArray(), 0, ApiError::transport(problem));
            }
        });
        return;
    }
    iniHeaders();
    ApiSessionClient& client = sharedClient();
    if (refuse(address, completion)) {
        return;
    }
    QNetworkReply* reply = client.manager_.get(client.makeRequest(address));
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge, maxBytes, progress](qint64 received, qint64 total) {
                         if (*tooLarge) {
                             return;
                         }
                         if (received > maxBytes || total > maxBytes) {
                             *tooLarge = true;
                             reply->abort();
                             return;
                         }
                         if (progress) {
                             progress(received, total);
                         }
                     });
    client.start(reply, false,
                 [completion = std::move(completion), tooLarge, maxBytes](
                     QByteArray body, int status, std::optional<ApiError> error) {
                     if (*tooLarge) {
                         body.clear();
                         error = ApiError::transport(
                             QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes),
                             status);
                     }
                     if (completion) {
                         completion(std::move(body), status, std::move(error));
                     }
                 });
}

void ApiSessionClient::start(QNetworkReply* reply, bool json, DataCompletion completion) {
    struct State {
        bool done = false;
        platform::MainQueue::TaskId timer = 0;
        DataCompletion completion;
    };
    auto state = std::make_shared<State>();
    state->completion = std::move(completion);
    auto finish = [state](QByteArray body, int status, std::optional<ApiError> error) {
        if (error) {
            qCInfo(lcNet).noquote() << "request failed:" << error->message;
        }
        // Completions always run as a task of the main queue, never inline.
        platform::MainQueue::instance().post(
            [state, body = std::move(body), status, error = std::move(error)]() mutable {
                if (state->completion) {
                    auto completion = std::move(state->completion);
                    completion(std::move(body), status, std::move(error));
                }
            });
    };

    state->timer = platform::MainQueue::instance().postAfter(timeout_, [state, reply, finish] {
        if (state->done) {
            return;
        }
        state->done = true;
        ApiError error = ApiError::transport(QStringLiteral("the request timed out"));
        error.timedOut = true;
        reply->abort();
        finish(QByteArray(), 0, std::move(error));
    });

    QObject::connect(reply, &QNetworkReply::finished, reply, [state, reply, json, finish] {
        reply->deleteLater();
        if (state->done) {
            return;
        }
        state->done = true;
        platform::MainQueue::instance().cancel(state->timer);

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        if (status == 0) {
            finish(QByteArray(), 0, ApiError::transport(errorText(reply)));
            return;
        }
        if (status < 200 || status > 299) {
            finish(QByteArray(), status,
                   ApiError::transport(QStringLiteral("HTTP status %1").arg(status), status));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            finish(QByteArray(), status, ApiError::transport(errorText(reply), status));
            return;
        }
        // A body shorter than announced was cut off on the way.
        bool lengthOk = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthOk);
        if (lengthOk && !reply->hasRawHeader("Content-Encoding") && body.size() < announced) {
            finish(QByteArray(), status,
                   ApiError::transport(QStringLiteral("the answer was cut off"), status));
            return;
        }
        if (json) {
            const QByteArray contentType = reply->rawHeader("Content-Type");
            const bool emptyUntyped = contentType.isEmpty() && body.isEmpty();
            if (!emptyUntyped && !acceptedContentType(contentType)) {
                finish(QByteArray(), status,
                       ApiError::transport(QStringLiteral("unaccepted content type \"%1\"")
                                               .arg(QString::fromLatin1(contentType)),
                                           status));
                return;
            }
        }
        finish(body, status, std::nullopt);
    });
}
