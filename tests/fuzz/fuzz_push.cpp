// Fuzzes the reading of a tapped remote notification's payload: whatever the
// text, a member is only ever named by digits and a page only by an http or
// https address (or a path on the API's own site for type 8).
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#include "App/PushPayload.h"

namespace {

const QString kApiBase = QStringLiteral("https://api.example.com");

bool isWeb(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const PushPayload push = PushPayload::fromJson(json, kApiBase);
    switch (push.kind) {
        case PushPayload::Kind::Conversation:
            check(push.type == 5 && PushPayload::isUid(push.uid));
            break;
        case PushPayload::Kind::Profile:
            check((push.type == 3 || push.type == 4) && PushPayload::isUid(push.uid));
            break;
        case PushPayload::Kind::WebPage:
            check(push.type == 7 || push.type == 8);
            check(isWeb(push.address) ||
                  (push.type == 8 && push.address.startsWith(kApiBase + QLatin1Char('/')) &&
                   !push.address.startsWith(kApiBase + QLatin1String("//"))));
            break;
        case PushPayload::Kind::None:
            check(push.uid.isEmpty() && push.address.isEmpty());
            break;
    }
    return 0;
}
