#pragma once

#include <QList>

#include "Models/Record.h"
#include "Models/Profiles/ModeVisitItem.h"

// A page of the member's visitors. It carries no error of its own: a failure
// shows only as a transport error or no record.
struct ModeVisit {
    int total_pages = 0;
    int total_entries = 0;
    int current_page = 0;
    int per_page = 0;
    QList<ModeVisitItem> list;

    static auto fields() {
        using R = ModeVisit;
        return std::make_tuple(record::field("total_pages", &R::total_pages),
                               record::field("total_entries", &R::total_entries),
                               record::field("current_page", &R::current_page),
                               record::field("per_page", &R::per_page),
                               record::field("list", &R::list));
    }
};
