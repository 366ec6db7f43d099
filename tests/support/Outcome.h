#pragma once

#include <QCoreApplication>
#include <QThread>

#include <optional>

#include "Network/ApiSessionClient.h"

namespace testing_support {

// What an ApiSessionClient completion saw: how often it ran, whether always
// on the main thread, and the last record and error it was given. The
// completion refers to this object, which must outlive the request.
template <typename R>
struct Outcome {
    int calls = 0;
    bool onMainThread = true;
    std::optional<R> record;
    std::optional<ApiError> error;

    ApiSessionClient::Completion<R> completion() {
        return [this](std::optional<R> r, std::optional<ApiError> e) {
            ++calls;
            onMainThread =
                onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            record = std::move(r);
            error = std::move(e);
        };
    }
};

}  // namespace testing_support
