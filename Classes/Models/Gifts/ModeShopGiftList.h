#pragma once

#include <QJsonArray>
#include <QList>

#include "Models/Gifts/ModeGift.h"
#include "Models/ModeBase.h"

// One page of the gift shop, with the member's red-bean balance (`money`).
struct ModeShopGiftList : ModeBase {
    int total_page = 0;
    int total_pages = 0;
    int current_page = 0;
    int per_page = 0;
    int total_entries = 0;
    int money = 0;
    QJsonArray domains;
    QList<ModeGift> list;

    static auto fields() {
        using R = ModeShopGiftList;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_page", &R::total_page),
                                              record::field("total_pages", &R::total_pages),
                                              record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("money", &R::money),
                                              record::field("domains", &R::domains),
                                              record::field("list", &R::list)));
    }
};
