#pragma once

#include <QString>

#include "Models/Gifts/ModeGiftPage.h"

// A gift the member gave. Uids and ids come as numbers and are kept as their
// decimal text.
struct ModeSendGift : ModeGiftEntry {
    QString receiver_uid;
    QString sender_id;
    QString user_id;
    QString receiver_id;
    QString id;
    QString receiver_avatar_url;
    QString receiver_nickname;

    static auto fields() {
        using R = ModeSendGift;
        return std::tuple_cat(
            std::make_tuple(
                record::field("receiver_uid", &R::receiver_uid),
                record::field("sender_id", &R::sender_id), record::field("user_id", &R::user_id),
                record::field("receiver_id", &R::receiver_id), record::field("id", &R::id),
                record::field("receiver_avatar_url", &R::receiver_avatar_url),
                record::field("receiver_nickname", &R::receiver_nickname)),
            entryFields());
    }
};

// One page of the gifts given.
struct ModeSendGiftList : ModeGiftPage<ModeSendGift> {
    int total_quantity = 0;

    static auto fields() {
        using R = ModeSendGiftList;
        return std::tuple_cat(pageFields(),
                              std::make_tuple(record::field("total_quantity", &R::total_quantity)));
    }
};
