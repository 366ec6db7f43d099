#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One recent visitor inside a member record, shown in the user centre's
// visitors strip.
struct ModeGuest : ModeBase {
    QString uid;
    QString avatar;
    QString visit_at;

    static auto fields() {
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("uid", &ModeGuest::uid),
                                              record::field("avatar", &ModeGuest::avatar),
                                              record::field("visit_at", &ModeGuest::visit_at)));
    }
};
