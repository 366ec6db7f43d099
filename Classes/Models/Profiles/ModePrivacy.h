#pragma once

#include <QJsonValue>

#include "Models/ModeBase.h"

// The answer of a privacy change, read for the switches it carries: each
// keeps its raw value, undefined when the answer leaves it out, so that a
// switch the server did not confirm can be told from one it turned off.
struct ModePrivacy : ModeBase {
    QJsonValue allow_location;
    QJsonValue allow_push;

    static auto fields() {
        using R = ModePrivacy;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("allow_location", &R::allow_location),
                                              record::field("allow_push", &R::allow_push)));
    }
};
