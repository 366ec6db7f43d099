#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The member's voice greeting, read or saved: the address of its MP3 file
// (empty or missing when the member has none) and its length in seconds.
struct ModeRingMsg : ModeBase {
    QString content;
    int duration = 0;

    static auto fields() {
        using R = ModeRingMsg;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("content", &R::content),
                                              record::field("duration", &R::duration)));
    }
};
