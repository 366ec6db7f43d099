/*
 * Decodes RankList pages from JSON bytes. An answer with no list still gives a successful page
 * with error 0 and an empty list. Age, score and rank keep 64-bit values: 4294967301, which is
 * 2^32 + 5, and -5000000000 would both wrap in 32 bits.
 */
#include <gtest/gtest.h>

#include "Models/Discovery/RankList.h"
#include "Models/Record.h"

TEST(RankListTest, AnAnswerWithoutAListIsAnEmptySuccessfulPage) {
    const std::optional<RankList> page =
        record::decodeBytes<RankList>(QByteArrayLiteral(R"({"total_pages":2})"));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->error, 0);
    EXPECT_EQ(page->total_pages, 2);
    EXPECT_TRUE(page->list.isEmpty());
}

TEST(RankListTest, AgesScoresAndRanksKeepValuesBeyondThirtyTwoBits) {
    const std::optional<RankList> page = record::decodeBytes<RankList>(QByteArrayLiteral(
        R"({"error":0,"list":[{"uid":"7","nickname":"小雨","avatar_url":"/avatars/1.png",)"
        R"("age":4294967301,"score":9007199254740000,"rank":-5000000000,"can_ring":true}]})"));
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(page->list.size(), 1);
    const RankListItem& item = page->list.first();
    EXPECT_EQ(item.uid, "7");
    EXPECT_EQ(item.age, Q_INT64_C(4294967301));
    EXPECT_EQ(item.score, Q_INT64_C(9007199254740000));
    EXPECT_EQ(item.rank, Q_INT64_C(-5000000000));
    EXPECT_TRUE(item.can_ring);
}
