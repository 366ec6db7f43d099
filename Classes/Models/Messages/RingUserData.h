#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One greeting, as recorded in the store's t_Ring.
struct RingUserData : ModeBase {
    int id = 0;
    QString uid_target;  // the greeted member
    QString uid_self;    // the greeting member
    QString messages;    // the day key, filled in when the greeting is recorded
    QString src;         // where the greeting came from; not stored

    static auto fields() {
        using R = RingUserData;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("id", &R::id),
                                              record::field("uid_target", &R::uid_target),
                                              record::field("uid_self", &R::uid_self),
                                              record::field("messages", &R::messages),
                                              record::field("src", &R::src)));
    }
};
