#pragma once

#include <QString>

#include "Models/ModeBase.h"

// How many members can take a voice call now.
struct ModeOnlineNum : ModeBase {
    int total = 0;  // the online count

    static auto fields() {
        using R = ModeOnlineNum;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total", &R::total)));
    }
};
