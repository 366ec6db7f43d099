#pragma once

#include <QString>

#include "Models/Record.h"

// The outcome of a call: error 0 is success, a negative error a failure whose
// error_reason is shown to the member. Most result records extend it.
struct ModeBase {
    int error = 0;
    QString error_reason;

    static auto fields() {
        return std::make_tuple(record::field("error", &ModeBase::error),
                               record::field("error_reason", &ModeBase::error_reason));
    }
};
