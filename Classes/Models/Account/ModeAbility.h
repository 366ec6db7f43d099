/*
 * Holds the member's permission flags, each decoded from the answer key of the same name and
 * listed after ModeBase's own fields.
 */
#pragma once

#include "Models/ModeBase.h"

// Which parts of the service the member may use.
struct ModeAbility : ModeBase {
    // Every flag starts false before decoding.
    bool can_view_online = false;
    bool can_view_visitor = false;
    bool can_view_follow_me = false;
    bool can_view_contact = false;
    bool can_search_online = false;
    bool can_view_radar = false;
    bool can_view_shake = false;
    bool can_view_story = false;

    static auto fields() {
        using R = ModeAbility;
        // ModeBase's fields come first, then the eight flags. Each key text must match the
        // answer's key exactly, or that flag keeps its default.
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("can_view_online", &R::can_view_online),
                            record::field("can_view_visitor", &R::can_view_visitor),
                            record::field("can_view_follow_me", &R::can_view_follow_me),
                            record::field("can_view_contact", &R::can_view_contact),
                            record::field("can_search_online", &R::can_search_online),
                            record::field("can_view_radar", &R::can_view_radar),
                            record::field("can_view_shake", &R::can_view_shake),
                            record::field("can_view_story", &R::can_view_story)));
    }
};
