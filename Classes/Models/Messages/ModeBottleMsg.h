#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of a drift bottle thrown.
struct ModeBottleMsg : ModeBase {
    int remain = 0;  // bottles left to throw

    static auto fields() {
        using R = ModeBottleMsg;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("remain", &R::remain)));
    }
};
