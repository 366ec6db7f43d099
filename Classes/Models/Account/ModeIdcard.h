#pragma once

#include <QString>

#include "Models/Record.h"

// The answer of the identity check. It carries no error code: the caller
// learns of a failure only through the transport error or an absent record,
// and shows error_reason in either case.
struct ModeIdcard {
    QString name;
    QString idcard;
    QString error_reason;

    static auto fields() {
        return std::make_tuple(record::field("name", &ModeIdcard::name),
                               record::field("idcard", &ModeIdcard::idcard),
                               record::field("error_reason", &ModeIdcard::error_reason));
    }
};
