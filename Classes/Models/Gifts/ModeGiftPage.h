/*
 * Shared pieces for gift answers. ModeGiftEntry holds the fields every gift row has, and the
 * ModeGiftPage template holds paging plus a list of one row type. Derived rows join entryFields()
 * to their own keys, and derived pages join pageFields() to theirs. Each decoded page therefore
 * gets ModeBase's fields, the paging, the list and its extra totals in one tuple.
 */
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include "Models/ModeBase.h"

// What a gift received and a gift given both tell of the gift itself.
struct ModeGiftEntry {
    QString gift_id;
    int quantity = 0;
    int amount = 0;
    qint64 created_at = 0;
    QString name;
    QString image_url;
    QString big_image_url;
    QString dynamic_url;

    // There are no ModeBase fields here, because a row is decoded as a list element. Derived rows
    // append these after their own keys.
    static auto entryFields() {
        using R = ModeGiftEntry;
        return std::make_tuple(
            record::field("gift_id", &R::gift_id), record::field("quantity", &R::quantity),
            record::field("amount", &R::amount), record::field("created_at", &R::created_at),
            record::field("name", &R::name), record::field("image_url", &R::image_url),
            record::field("big_image_url", &R::big_image_url),
            record::field("dynamic_url", &R::dynamic_url));
    }
};

// One page of gifts (the shop's, or a member's received or given) with its
// paging.
template <typename Entry>
struct ModeGiftPage : ModeBase {
    // Both spellings are decoded because answers name the count either way. giftPageCount uses
    // total_pages when it is above 0, so total_pages 0 with total_page 3 gives 3.
    int total_pages = 0;
    int total_page = 0;
    int current_page = 0;
    int per_page = 0;
    int total_entries = 0;
    // Kept as raw JSON and not decoded further by this record.
    QJsonArray domains;
    QList<Entry> list;

    // Named apart from fields() so a derived page's own fields() can call it unqualified and
    // extend it.
    static auto pageFields() {
        using R = ModeGiftPage;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_pages", &R::total_pages),
                                              record::field("total_page", &R::total_page),
                                              record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("domains", &R::domains),
                                              record::field("list", &R::list)));
    }
};
