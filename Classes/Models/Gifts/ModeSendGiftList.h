#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include "Models/ModeBase.h"

// A gift the member gave. Uids and ids come as numbers and are kept as their
// decimal text.
struct ModeSendGift {
    QString receiver_uid;
    QString sender_id;
    QString user_id;
    QString receiver_id;
    QString id;
    QString receiver_avatar_url;
    QString receiver_nickname;
    QString gift_id;
    int quantity = 0;
    int amount = 0;
    qint64 created_at = 0;
    QString name;
    QString image_url;
    QString big_image_url;
    QString dynamic_url;

    static auto fields() {
        using R = ModeSendGift;
        return std::make_tuple(
            record::field("receiver_uid", &R::receiver_uid),
            record::field("sender_id", &R::sender_id), record::field("user_id", &R::user_id),
            record::field("receiver_id", &R::receiver_id), record::field("id", &R::id),
            record::field("receiver_avatar_url", &R::receiver_avatar_url),
            record::field("receiver_nickname", &R::receiver_nickname),
            record::field("gift_id", &R::gift_id), record::field("quantity", &R::quantity),
            record::field("amount", &R::amount), record::field("created_at", &R::created_at),
            record::field("name", &R::name), record::field("image_url", &R::image_url),
            record::field("big_image_url", &R::big_image_url),
            record::field("dynamic_url", &R::dynamic_url));
    }
};

// One page of the gifts given.
struct ModeSendGiftList : ModeBase {
    int total_pages = 0;
    int total_page = 0;
    int current_page = 0;
    int per_page = 0;
    int total_entries = 0;
    int total_quantity = 0;
    QJsonArray domains;
    QList<ModeSendGift> list;

    static auto fields() {
        using R = ModeSendGiftList;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("total_pages", &R::total_pages),
                                              record::field("total_page", &R::total_page),
                                              record::field("current_page", &R::current_page),
                                              record::field("per_page", &R::per_page),
                                              record::field("total_entries", &R::total_entries),
                                              record::field("total_quantity", &R::total_quantity),
                                              record::field("domains", &R::domains),
                                              record::field("list", &R::list)));
    }
};
