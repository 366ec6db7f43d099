/*
 * Two records for the gift chart. RankListItem is one ranked member, and RankList is one page of
 * them with paging counts. The page decodes its list element by element through
 * RankListItem::fields, after ModeBase's fields and the paging.
 */
#pragma once

#include <QList>
#include <QString>

#include "Models/ModeBase.h"

// One member of the gift chart.
struct RankListItem {
    // RankListItem has no ModeBase base, so its field list holds only its own keys and a row
    // carries no result code.
    QString uid;
    QString nickname;
    QString avatar_url;
    // Age, score and rank are 64-bit integers here, while the paging counts of RankList are int.
    qint64 age = 0;
    qint64 score = 0;
    qint64 rank = 0;
    bool can_ring = false;

    static auto fields() {
        using R = RankListItem;
        return std::make_tuple(
            record::field("uid", &R::uid), record::field("nickname", &R::nickname),
            record::field("avatar_url", &R::avatar_url), record::field("age", &R::age),
            record::field("score", &R::score), record::field("rank", &R::rank),
            record::field("can_ring", &R::can_ring));
    }
};

// One page of the gift chart, its members in the server's order.
struct RankList : ModeBase {
    int total_pages = 0;
    int total_entries = 0;
    int current_page = 0;
    int per_page = 0;
    QList<RankListItem> list;

    static auto fields() {
        using R = RankList;
        // Paging keys use the plural total_pages; unlike the gift pages, there is no singular
        // spelling decoded here.
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_pages", &R::total_pages),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("list", &R::list)));
    }
};
