#pragma once

#include <QString>

// The price texts of a gift for a count: the undiscounted total and what is
// charged. Totals are computed in 64 bits, so no count overflows them.
struct GiftPrices {
    bool free = false;    // neither price: only the free mark shows
    QString price;        // the undiscounted total
    QString actualPrice;  // what is charged, "免费" when nothing

    // The shop's texts for one gift: "原价%d颗 /" and "%d颗".
    static GiftPrices forShop(int amount, int vipAmount);
    // The give popup's texts for `count` gifts: "%d颗红豆 /" and "%d颗红豆".
    static GiftPrices forCount(int amount, int vipAmount, int count);
};
