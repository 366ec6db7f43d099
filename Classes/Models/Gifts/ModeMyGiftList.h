#pragma once

#include <QString>

#include "Models/Gifts/ModeGiftPage.h"

// A gift the member received. Uids come as numbers and are kept as their
// decimal text.
struct ModeMyGift : ModeGiftEntry {
    QString sender_id;
    QString sender_uid;
    QString sender_avatar_url;
    QString sender_nickname;

    static auto fields() {
        using R = ModeMyGift;
        return std::tuple_cat(
            std::make_tuple(record::field("sender_id", &R::sender_id),
                            record::field("sender_uid", &R::sender_uid),
                            record::field("sender_avatar_url", &R::sender_avatar_url),
                            record::field("sender_nickname", &R::sender_nickname)),
            entryFields());
    }
};

// One page of the gifts received, with what they are worth to the member.
struct ModeMyGiftList : ModeGiftPage<ModeMyGift> {
    int total_quantity = 0;
    int total_amount = 0;
    int withdraw_amount = 0;

    static auto fields() {
        using R = ModeMyGiftList;
        return std::tuple_cat(
            pageFields(), std::make_tuple(record::field("total_quantity", &R::total_quantity),
                                          record::field("total_amount", &R::total_amount),
                                          record::field("withdraw_amount", &R::withdraw_amount)));
    }
};
