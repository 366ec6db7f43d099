/*
 * Maps one page of the voice-call list: the shared error pair, four paging counters and the page's
 * entries, each entry read as a ModeVoipCallUser.
 */
#pragma once

#include <QList>
#include <QString>

#include "Models/Messages/ModeVoipCallUser.h"
#include "Models/ModeBase.h"

// A page of the voice-call list.
struct ModeVoipCallUserList : ModeBase {
    int current_page = 0;
    int per_page = 0;
    int total_pages = 0;
    int total_entries = 0;
    QList<ModeVoipCallUser> list;

    static auto fields() {
        using R = ModeVoipCallUserList;
        // ModeBase's error pair comes first; list maps to a QList of ModeVoipCallUser, whose own
        // fields() name the keys of each entry.
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_pages", &R::total_pages),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("list", &R::list)));
    }
};
