#pragma once

#include <QString>

#include "Models/Record.h"

// One gift of the shop. Prices are counts of red beans: `amount` is the price
// of one gift before the member's discount, `vip_amount` what is charged (0:
// free when `amount` is not 0). A gift without either price is free.
struct ModeGift {
    int id = 0;
    QString name;
    QString desc;
    int amount = 0;
    int vip_amount = 0;
    QString image_url;
    QString big_image_url;
    QString dynamic_image_url;

    bool isFree() const { return amount == 0 && vip_amount == 0; }

    static auto fields() {
        using R = ModeGift;
        return std::make_tuple(record::field("id", &R::id), record::field("name", &R::name),
                               record::field("desc", &R::desc), record::field("amount", &R::amount),
                               record::field("vip_amount", &R::vip_amount),
                               record::field("image_url", &R::image_url),
                               record::field("big_image_url", &R::big_image_url),
                               record::field("dynamic_image_url", &R::dynamic_image_url));
    }
};
