/*
 * A shake answer holds its counts plus the candidate members as ModeSearchItem rows, decoded after
 * ModeBase's fields.
 */
#pragma once

#include <QList>

#include "Models/ModeBase.h"
#include "Models/ModeSearchItem.h"

// The answer of a shake: the members to draw one from.
struct ModeShake : ModeBase {
    int total_entries = 0;
    // This key is singular, total_page, unlike ModeSearchResult's total_pages, so it must stay
    // spelled this way to match.
    int total_page = 0;
    QList<ModeSearchItem> list;

    static auto fields() {
        using R = ModeShake;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_entries", &R::total_entries),
                                              record::field("total_page", &R::total_page),
                                              record::field("list", &R::list)));
    }
};
