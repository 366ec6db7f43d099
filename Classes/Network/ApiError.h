#pragma once

#include <QString>

// Why a call to the service gave no record.
//
//   Transport         no answer (no network, refused, time-out), an HTTP status
//                     outside 200 to 299 (a redirect included), an answer of a
//                     content type we do not accept, or a body that is not JSON.
//   UnreadableAnswer  an accepted answer that holds no record: an empty body, a
//                     body of white space, JSON that is not an object, or an
//                     object that does not decode into the expected record.
//
// Callers treat both kinds alike (a network message, or stop quietly); the
// kind is there for logs and tests.
struct ApiError {
    enum class Kind { Transport, UnreadableAnswer };

    Kind kind = Kind::Transport;
    int httpStatus = 0;  // the answer's status; 0 when no answer came
    bool timedOut = false;
    QString message;  // for logs, never shown to the member

    static ApiError transport(QString message, int httpStatus = 0) {
        return ApiError{Kind::Transport, httpStatus, false, std::move(message)};
    }
    static ApiError unreadable(QString message, int httpStatus) {
        return ApiError{Kind::UnreadableAnswer, httpStatus, false, std::move(message)};
    }
};
