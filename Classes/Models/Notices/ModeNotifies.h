#pragma once

#include <QList>

#include "Models/Notices/ModeNotifiesItem.h"
#include "Models/ModeBase.h"

// The answer of the notices endpoint: the notices in the server's order.
struct ModeNotifies : ModeBase {
    QList<ModeNotifiesItem> message_groups;

    static auto fields() {
        using R = ModeNotifies;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("message_groups", &R::message_groups)));
    }
};
