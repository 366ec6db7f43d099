// The gift answers decode by the shared rule: missing keys leave defaults,
// uids sent as numbers become their decimal text, and both spellings of the
// page count count.
#include <gtest/gtest.h>

#include "Models/Gifts/GiftPaging.h"
#include "Models/Gifts/ModeGiftDesc.h"
#include "Models/Gifts/ModeMyGiftList.h"
#include "Models/Gifts/ModeSendGiftList.h"
#include "Models/Gifts/ModeShopGiftList.h"
#include "Models/Record.h"

namespace {

// A failed decode records a test failure naming the JSON and returns a default R, so the test goes
// on and fails on its later checks.
template <typename R>
R decoded(const char* json) {
    const auto result = record::decodeBytes<R>(QByteArray(json));
    EXPECT_TRUE(result.has_value()) << json;
    return result ? *result : R{};
}

TEST(GiftRecords, ThePageCountIsReadUnderEitherName) {
    struct Case {
        const char* json;
        int pages;
    };
    // When both keys are present, "total_pages" wins (5 over 3). When neither is present, the
    // count is 0.
    const Case cases[] = {
        {R"({"total_page":3})", 3},
        {R"({"total_pages":4})", 4},
        {R"({"total_page":3,"total_pages":5})", 5},
        {R"({})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The same bodies go through all three list types, so all of them must read the page count
        // the same way.
        EXPECT_EQ(giftPageCount(decoded<ModeShopGiftList>(c.json)), c.pages);
        EXPECT_EQ(giftPageCount(decoded<ModeMyGiftList>(c.json)), c.pages);
        EXPECT_EQ(giftPageCount(decoded<ModeSendGiftList>(c.json)), c.pages);
    }
}

TEST(GiftRecords, AGiftWithoutPricesIsFreeAndAListWithoutListIsEmpty) {
    const auto shop = decoded<ModeShopGiftList>(
        R"({"money":12,"list":[{"id":7,"name":"玫瑰"},{"id":8,"amount":10,"vip_amount":8}]})");
    EXPECT_EQ(shop.money, 12);
    ASSERT_EQ(shop.list.size(), 2);
    // The first gift has no amount keys and counts as free; the second has both prices and does
    // not.
    EXPECT_TRUE(shop.list[0].isFree());
    EXPECT_FALSE(shop.list[1].isFree());
    // A body without "list" still decodes, giving an empty list rather than a failure.
    EXPECT_TRUE(decoded<ModeShopGiftList>(R"({"error":0})").list.isEmpty());
    const auto desc = decoded<ModeGiftDesc>(R"({"error":0,"id":9,"name":"钻戒","amount":99})");
    EXPECT_EQ(desc.id, 9);
    EXPECT_EQ(desc.amount, 99);
    EXPECT_EQ(desc.error, 0);
}

TEST(GiftRecords, NumericUidsBecomeTheirDecimalText) {
    const auto received = decoded<ModeMyGiftList>(
        R"({"total_quantity":3,"list":[{"sender_uid":12345678901,"quantity":3,"created_at":1700000000}]})");
    ASSERT_EQ(received.list.size(), 1);
    // 12345678901 is outside the 32-bit int range, so the text must keep every digit of the
    // number.
    EXPECT_EQ(received.list[0].sender_uid, "12345678901");
    EXPECT_EQ(received.list[0].created_at, 1700000000);
    const auto given = decoded<ModeSendGiftList>(R"({"list":[{"receiver_uid":880102}]})");
    ASSERT_EQ(given.list.size(), 1);
    EXPECT_EQ(given.list[0].receiver_uid, "880102");
}

}  // namespace
