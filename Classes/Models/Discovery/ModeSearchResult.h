#pragma once

#include <QList>

#include "Models/ModeBase.h"
#include "Models/ModeSearchItem.h"

// A page of members: the answer of the destiny lists, the search and the members
// online. can_search_online asks the search list to fetch the signed-in member's
// own record again.
struct ModeSearchResult : ModeBase {
    int total_pages = 0;
    int total_entries = 0;
    int current_page = 0;
    int per_page = 0;
    int sex = 0;
    bool can_search_online = false;
    QList<ModeSearchItem> list;

    static auto fields() {
        using R = ModeSearchResult;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("total_pages", &R::total_pages),
                            record::field("total_entries", &R::total_entries),
                            record::field("current_page", &R::current_page),
                            record::field("per_page", &R::per_page), record::field("sex", &R::sex),
                            record::field("can_search_online", &R::can_search_online),
                            record::field("list", &R::list)));
    }
};
