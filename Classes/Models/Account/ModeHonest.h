/*
 * Holds the signed-in member's integrity star counts, decoded after ModeBase's fields.
 */
#pragma once

#include "Models/ModeBase.h"

// The integrity stars of the signed-in member.
struct ModeHonest : ModeBase {
    int total = 0;            // all stars earned
    int integrity = 0;        // profile completeness in percent
    int integrity_stars = 0;  // stars earned by completeness
    // These are stars per source: album, mobile and ID card. total is read from the answer as it
    // is, not summed from these.
    int album_stars = 0;
    int mobile_stars = 0;
    int idcard_stars = 0;

    static auto fields() {
        using R = ModeHonest;
        // Each key must match the answer's name, and every count starts at 0.
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total", &R::total),
                                              record::field("integrity", &R::integrity),
                                              record::field("integrity_stars", &R::integrity_stars),
                                              record::field("album_stars", &R::album_stars),
                                              record::field("mobile_stars", &R::mobile_stars),
                                              record::field("idcard_stars", &R::idcard_stars)));
    }
};
