#pragma once

#include "Models/Gifts/ModeGift.h"
#include "Models/Gifts/ModeGiftPage.h"

// One page of the gift shop, with the member's red-bean balance (`money`).
struct ModeShopGiftList : ModeGiftPage<ModeGift> {
    int money = 0;

    static auto fields() {
        using R = ModeShopGiftList;
        return std::tuple_cat(pageFields(), std::make_tuple(record::field("money", &R::money)));
    }
};
