#pragma once

#include <QString>

#include <optional>

#include "Models/Messages/ModeBottleMessage.h"
#include "Models/ModeBase.h"

// The answer of a drift bottle picked up: none when the server sent no bottle.
struct ModePickupBottleMsg : ModeBase {
    std::optional<ModeBottleMessage> message;

    static auto fields() {
        using R = ModePickupBottleMsg;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("message", &R::message)));
    }
};
