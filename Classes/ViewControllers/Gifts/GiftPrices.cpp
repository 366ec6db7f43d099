/*
 * Builds a gift's two price texts, for the shop's single gift or for a chosen count. The charged
 * text falls back to the free mark when the member price is zero.
 */
#include "ViewControllers/Gifts/GiftPrices.h"

namespace {

const QString kFree = QStringLiteral("免费");

}  // namespace

GiftPrices GiftPrices::forShop(int amount, int vipAmount) {
    GiftPrices prices;
    prices.free = amount == 0 && vipAmount == 0;
    prices.price = QStringLiteral("原价%1颗 /").arg(amount);
    prices.actualPrice = vipAmount != 0 ? QStringLiteral("%1颗").arg(vipAmount) : kFree;
    return prices;
}

GiftPrices GiftPrices::forCount(int amount, int vipAmount, int count) {
    GiftPrices prices;
    prices.free = amount == 0 && vipAmount == 0;
    // Both prices are widened before multiplying: 1000 beans times 3,000,000 gifts is
    // 3,000,000,000, which is past int's range but prints exactly here.
    const qint64 n = count;
    prices.price = QStringLiteral("%1颗红豆 /").arg(qint64(amount) * n);
    prices.actualPrice =
        vipAmount != 0 ? QStringLiteral("%1颗红豆").arg(qint64(vipAmount) * n) : kFree;
    return prices;
}
