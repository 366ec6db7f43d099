#pragma once

// Helpers shared by the definitions of HttpClientUtil (not for other callers).

#include <QString>

#include <optional>
#include <utility>

#include "Network/ApiSessionClient.h"
#include "Platform/Core/MainQueue.h"
#include "Core/Log.h"

namespace httpclientutil {

// Wraps a completion so that a diagnostic line goes to the log before it runs:
// the label and the answer's outcome code. Only the outcome is written, never
// the answer itself (it may carry members' names and session ids).
template <typename R>
ApiSessionClient::Completion<R> loggedBefore(const char* label,
                                             ApiSessionClient::Completion<R> completion) {
    return [label, completion = std::move(completion)](std::optional<R> record,
                                                       std::optional<ApiError> error) {
        if (record) {
            qCDebug(lcNet).noquote() << label << "error" << record->error;
        } else if (error) {
            qCDebug(lcNet).noquote() << label << "failed:" << error->message;
        }
        if (completion) {
            completion(std::move(record), std::move(error));
        }
    };
}

// A request that cannot be sent: nothing goes out, and the completion hears
// of it as an error, on the main queue like every answer.
template <typename R>
void refuse(ApiSessionClient::Completion<R> completion, const QString& why) {
    qCWarning(lcNet).noquote() << "not sent:" << why;
    if (completion) {
        platform::MainQueue::instance().post([completion = std::move(completion), why] {
            completion(std::nullopt, ApiError::transport(why));
        });
    }
}

// Sends to an address that ends in '/' followed by one id as a single path
// segment. An empty id, or one of only dots, would name the collection or its
// parent (the HTTP layer resolves "." and ".." even when percent-encoded), so
// such a request is not sent.
template <typename R>
void sendToId(ApiSessionClient::Method method, const QString& address, const QString& id,
              Parameters& parameters, ApiSessionClient::Completion<R> completion) {
    if (id.count(QLatin1Char('.')) == id.size()) {
        refuse<R>(std::move(completion), QStringLiteral("the id does not name one item"));
        return;
    }
    ApiSessionClient::send<R>(method, address + ApiSessionClient::pathSegment(id), parameters,
                              std::move(completion));
}

}  // namespace httpclientutil
