#include <gtest/gtest.h>

#include "Network/Constants.h"

namespace {

struct ListCase {
    const char* name;
    QStringList (*get)();
    int count;
    int spotIndex;
    const char* spotText;  // UTF-8
};

const ListCase kLists[] = {
    {"PROVINCES", &Constants::get_PROVINCES, 34, 33, "澳门"},
    {"ARRAY_PROVINCES", &Constants::get_ARRAY_PROVINCES, 31, 30, "新疆"},
    {"OCCUPATION", &Constants::get_ARRAY_OCCUPATION, 7, 5, "政府机关/事业单位工作者"},
    {"INCOME", &Constants::get_ARRAY_INCOME, 5, 0, "小于2000"},
    {"INTEREST", &Constants::get_ARRAY_INTEREST, 20, 15, "研究计算机"},
    {"PERSONALITY", &Constants::get_ARRAY_PERSONALITY, 21, 15, "有责任心"},
    {"PERSONALITY_WOMAN", &Constants::get_ARRAY_PERSONALITY_WOMAN, 21, 20, "淑女"},
    {"PERSONALITY_MAN", &Constants::get_ARRAY_PERSONALITY_MAN, 21, 15, "可爱"},
    {"EDUCATION", &Constants::get_ARRAY_EDUCATION, 5, 4, "硕士及其以上"},
    {"MARRIAGE", &Constants::get_ARRAY_MARRIAGE, 3, 2, "丧偶"},
    {"CAR", &Constants::get_ARRAY_CAR, 3, 2, "未填写"},
    {"CHARM_POSITION", &Constants::get_ARRAY_CHARM_POSITION, 16, 15, "臀部"},
    {"HOUSE", &Constants::get_ARRAY_HOUSE, 4, 1, "与父母同住"},
    {"LOVE_TYPE_MAN", &Constants::get_ARRAY_LOVE_TYPE_MAN, 9, 2, "眉清目秀"},
    {"LOVE_TYPE_WOMAN", &Constants::get_ARRAY_LOVE_TYPE_WOMAN, 8, 2, "外表帅气"},
    {"WILL_PREMARITAL_SEX", &Constants::get_ARRAY_WILL_PREMARITAL_SEX, 3, 2, "看情况"},
    {"WILL_PARENT", &Constants::get_ARRAY_WILL_PARENT, 3, 1, "不愿意"},
    {"WILL_LONG_DISTANCE", &Constants::get_ARRAY_WILL_LONG_DISTANCE, 3, 0, "能"},
    {"CONSTELLATION", &Constants::get_ARRAY_CONSTELLATION, 12, 6, "天秤"},
    {"BLOOD_TYPE", &Constants::get_ARRAY_BLOOD_TYPE, 4, 2, "AB型"},
    {"WILL_CHILD", &Constants::get_ARRAY_WILL_CHILD, 3, 2, "还没想好"},
    {"WEIGHT_MAN", &Constants::get_ARRAY_WEIGHT_MAN, 9, 8, "91kg以上"},
    {"WEIGHT_WOMAN", &Constants::get_WEIGHT_WOMAN, 10, 9, "76kg以上"},
    {"SEARCH_HEIGHT", &Constants::get_ARRAY_SEARCH_HEIGHT, 6, 2, "165-170cm"},
    {"HEIGHT_MAN", &Constants::get_ARRAY_HEIGHT_MAN, 6, 0, "165以下"},
    {"HEIGHT_MAN_MIDDLE", &Constants::get_ARRAY_HEIGHT_MAN, 6, 1, "165cm-170cm"},
    {"HEIGHT_MAN_LAST", &Constants::get_ARRAY_HEIGHT_MAN, 6, 5, "185以上"},
    {"HEIGHT_WOMAN", &Constants::get_ARRAY_HEIGHT_WOMAN, 6, 5, "171以上"},
    {"SEARCH_AGES", &Constants::get_ARRAY_SEARCH_AGES, 10, 9, "61-65岁"},
    {"WEIGHT", &Constants::get_ARRAY_WEIGHT, 65, 64, "99公斤"},
    {"WEIGHT_FIRST", &Constants::get_ARRAY_WEIGHT, 65, 0, "35公斤"},
    {"HEIGHT", &Constants::get_ARRAY_HEIGHT, 56, 55, "200"},
    {"HEIGHT_FIRST", &Constants::get_ARRAY_HEIGHT, 56, 0, "145"},
};

TEST(ConstantsChoiceLists, CountsAndTextsAtTheirPositions) {
    for (const auto& c : kLists) {
        const QStringList list = c.get();
        ASSERT_EQ(list.size(), c.count) << c.name;
        EXPECT_EQ(list.at(c.spotIndex), QString::fromUtf8(c.spotText)) << c.name;
        EXPECT_FALSE(list.at(0).isEmpty()) << c.name;
    }
}

TEST(ConstantsChoiceLists, EveryCallReturnsAFreshEqualList) {
    for (const auto& c : kLists) {
        QStringList first = c.get();
        const QStringList second = c.get();
        EXPECT_EQ(first, second) << c.name;
        first[0] = QStringLiteral("changed");
        EXPECT_EQ(c.get(), second) << c.name;
    }
}

TEST(ConstantsChoiceLists, MenPersonalityEndsWithFiveEmptyChoices) {
    const QStringList list = Constants::get_ARRAY_PERSONALITY_MAN();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(list.at(i).isEmpty()) << i;
    }
    for (int i = 16; i < 21; ++i) {
        EXPECT_TRUE(list.at(i).isEmpty()) << i;
        EXPECT_FALSE(list.at(i).isNull()) << i;
    }
}

TEST(ConstantsChoiceLists, MainlandProvincesAreTheFullListWithoutItsLastThree) {
    QStringList all = Constants::get_PROVINCES();
    EXPECT_EQ(all.mid(31), (QStringList{QStringLiteral("台湾"), QStringLiteral("香港"),
                                        QStringLiteral("澳门")}));
    all.resize(31);
    EXPECT_EQ(Constants::get_ARRAY_PROVINCES(), all);
}

TEST(ConstantsChoiceLists, NoGuestTipIsTheExactHtml) {
    EXPECT_EQ(Constants::get_NOGUEST_TIP(),
              QStringLiteral("还没有人看你!</br>快快抢先<font color='red'>去看看别人</font>吧！"));
}

}  // namespace
