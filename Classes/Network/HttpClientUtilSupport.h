#pragma once

// Helpers shared by the definitions of HttpClientUtil (not for other callers).

#include <QString>

#include <optional>
#include <utility>

#include "Core/Log.h"
#include "Network/ApiSessionClient.h"
#include "Network/Parameters.h"
#include "Platform/Core/MainQueue.h"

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
            if constexpr (requires { record->error; }) {
                qCDebug(lcNet).noquote() << label << "error" << record->error;
            } else {
                qCDebug(lcNet).noquote() << label << "answered";
            }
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

// Whether an operation signs the caller's parameters ("ts" and "hash").
enum class Signing { Signed, Unsigned };

// The way an operation of the table goes, beyond its verb and address.
struct Way {
    Signing signing = Signing::Signed;
    // Adds the operation's own keys to the caller's parameters first.
    void (*adds)(Parameters&) = nullptr;
    // When set, the outcome is logged under this label before the completion
    // runs.
    const char* log = nullptr;
};

// Sends the caller's parameters, unsigned: the client headers go as for every
// request, the parameters exactly as the caller gave them.
template <typename R>
void sendUnsigned(ApiSessionClient::Method method, const QString& address, Parameters& parameters,
                  ApiSessionClient::Completion<R> completion) {
    ApiSessionClient::iniHeaders();
    ApiSessionClient::sharedClient().sendRequest(
        method, address, parameters,
        [completion = std::move(completion)](QByteArray body, int status,
                                             std::optional<ApiError> error) {
            ApiSessionClient::deliver<R>(completion, body, status, std::move(error));
        });
}

// One operation of the table: the keys it adds, then the request.
template <typename R>
void perform(ApiSessionClient::Method method, const QString& address, const Way& way,
             Parameters& parameters, ApiSessionClient::Completion<R> completion) {
    if (way.adds) {
        way.adds(parameters);
    }
    if (way.log) {
        completion = loggedBefore<R>(way.log, std::move(completion));
    }
    if (way.signing == Signing::Unsigned) {
        sendUnsigned<R>(method, address, parameters, std::move(completion));
        return;
    }
    ApiSessionClient::send<R>(method, address, parameters, std::move(completion));
}

}  // namespace httpclientutil
