/*
 * Turns a notification payload into a PushPayload. The type picks a kind, and the uid or address
 * that kind needs is checked before the kind is set, so any rejected field leaves Kind::None with
 * a problem text.
 */
#include "App/PushPayload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace {

bool isWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The case of the scheme is ignored (HTTPS passes), and a host is required, so "http:foo"
    // fails.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The address a page notification opens, or an empty text when it names no
// web page. Type 8 may give a path of the API's own site.
QString pageAddress(int type, const QString& url, const QString& apiBase) {
    // "/news/1" becomes apiBase plus that path; "//host/x" is refused here because it would name
    // another host.
    if (type == 8 && url.startsWith(QLatin1Char('/')) && !url.startsWith(QLatin1String("//"))) {
        return apiBase + url;
    }
    return isWebAddress(url) ? url : QString();
}

}  // namespace

bool PushPayload::isUid(const QString& uid) {
    // "007" passes, while an empty text, "-1" or 21 digits fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    return digits.match(uid).hasMatch();
}

PushPayload PushPayload::read(const QVariantMap& payload, const QString& apiBase) {
    PushPayload result;
    // A missing or non-numeric type reads as 0 and falls to the default case.
    result.type = payload.value(QStringLiteral("type")).toInt();
    switch (result.type) {
        case 3:
        case 4:
        case 5: {
            const QString uid = payload.value(QStringLiteral("uid")).toString();
            if (!isUid(uid)) {
                result.problem = QStringLiteral("without a uid");
                return result;
            }
            result.kind = result.type == 5 ? Kind::Conversation : Kind::Profile;
            result.uid = uid;
            // Avatar and nickname are taken as they are, and may be empty.
            result.avatar = payload.value(QStringLiteral("avatar")).toString();
            result.nickname = payload.value(QStringLiteral("nickname")).toString();
            return result;
        }
        case 7:
        case 8: {
            const QString address =
                pageAddress(result.type, payload.value(QStringLiteral("url")).toString(), apiBase);
            if (address.isEmpty()) {
                result.problem = QStringLiteral("with no web address");
                return result;
            }
            result.kind = Kind::WebPage;
            result.address = address;
            return result;
        }
        default:
            // Unknown types leave problem empty.
            return result;
    }
}

PushPayload PushPayload::fromJson(const QByteArray& json, const QString& apiBase) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        // Invalid JSON and arrays both give a default payload of type 0.
        return {};
    }
    return read(document.object().toVariantMap(), apiBase);
}
