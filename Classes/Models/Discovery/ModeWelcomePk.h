#pragma once

#include <QList>

#include "Models/Record.h"
#include "Models/Discovery/ModeWelcomePkUser.h"

// The daily recommendations after sign-up. It carries no error of its own: a
// failure shows only as a transport error or no record.
struct ModeWelcomePk {
    int total_pages = 0;
    int total_entries = 0;
    int current_page = 0;
    int per_page = 0;
    int sex = 0;
    QList<ModeWelcomePkUser> list;

    static auto fields() {
        using R = ModeWelcomePk;
        return std::make_tuple(record::field("total_pages", &R::total_pages),
                               record::field("total_entries", &R::total_entries),
                               record::field("current_page", &R::current_page),
                               record::field("per_page", &R::per_page),
                               record::field("sex", &R::sex), record::field("list", &R::list));
    }
};
