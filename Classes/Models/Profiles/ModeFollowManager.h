#pragma once

#include <QList>

#include "Models/ModeBase.h"
#include "Models/Profiles/ModeFollower.h"

// A page of a follow list (the members followed, or following the member);
// followers_num counts the members who follow the signed-in member.
struct ModeFollowManager : ModeBase {
    int total_pages = 0;
    int current_page = 0;
    int per_page = 0;
    int total_entries = 0;
    int followers_num = 0;
    QList<ModeFollower> list;

    static auto fields() {
        using R = ModeFollowManager;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_pages", &R::total_pages),
                                              record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("followers_num", &R::followers_num),
                                              record::field("list", &R::list)));
    }
};
