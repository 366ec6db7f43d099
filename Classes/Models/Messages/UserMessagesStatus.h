#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One show-once flag to record in the store's t_MessagesStatus.
struct UserMessagesStatus : ModeBase {
    QString uid;     // stored as it is ("(null)" when absent)
    QString status;  // the flag name

    static auto fields() {
        using R = UserMessagesStatus;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("uid", &R::uid), record::field("status", &R::status)));
    }
};
