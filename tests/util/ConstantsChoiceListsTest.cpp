/*
 * Checks the fixed choice lists returned by the Constants getters against their sizes, sample
 * texts at chosen positions and, for most lists, every entry in order. Screens store positions, so
 * each list's order matters. Each getter is called through a function pointer from a table, so one
 * loop covers every list and reports failures by the row's name. Further tests pin that each call
 * yields an independent copy, that the men's personality list ends in blank strings, that the
 * mainland province list is the full list minus its last three, that two lists follow number
 * ranges, and one exact tip text.
 */
#include <gtest/gtest.h>

#include "Network/Constants.h"

namespace {

// One row holds the getter, the size it must return and one position whose text must match; name
// only labels failures.
struct ListCase {
    const char* name;
    QStringList (*get)();
    int count;
    int spotIndex;
    const char* spotText;  // UTF-8
};

// Some getters appear more than once with different positions, such as the first, a middle and the
// last height band, so both ends of a list are pinned without a second table.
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
        // ASSERT ends the whole test on a wrong size, so the at() calls below never index past a
        // shorter list.
        ASSERT_EQ(list.size(), c.count) << c.name;
        EXPECT_EQ(list.at(c.spotIndex), QString::fromUtf8(c.spotText)) << c.name;
        // Position 0 must be a real choice in every list, including lists whose later entries are
        // blank.
        EXPECT_FALSE(list.at(0).isEmpty()) << c.name;
    }
}

TEST(ConstantsChoiceLists, EveryCallReturnsAFreshEqualList) {
    for (const auto& c : kLists) {
        QStringList first = c.get();
        const QStringList second = c.get();
        EXPECT_EQ(first, second) << c.name;
        // Writing to one copy must leave later results unchanged; a getter handing out one shared
        // list that callers could edit would fail the next comparison.
        first[0] = QStringLiteral("changed");
        EXPECT_EQ(c.get(), second) << c.name;
    }
}

TEST(ConstantsChoiceLists, MenPersonalityEndsWithFiveEmptyChoices) {
    const QStringList list = Constants::get_ARRAY_PERSONALITY_MAN();
    // Positions 0 to 15 are real choices and 16 to 20 are blank, giving the 21 entries counted in
    // the table.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(list.at(i).isEmpty()) << i;
    }
    for (int i = 16; i < 21; ++i) {
        EXPECT_TRUE(list.at(i).isEmpty()) << i;
        // The blanks must be empty strings, not null ones, which QString tells apart.
        EXPECT_FALSE(list.at(i).isNull()) << i;
    }
}

TEST(ConstantsChoiceLists, MainlandProvincesAreTheFullListWithoutItsLastThree) {
    QStringList all = Constants::get_PROVINCES();
    // mid(31) takes positions 31 to 33, so a full list of 34 leaves exactly these three.
    EXPECT_EQ(all.mid(31), (QStringList{QStringLiteral("台湾"), QStringLiteral("香港"),
                                        QStringLiteral("澳门")}));
    // Cutting to 31 entries keeps positions 0 to 30 for comparison with the mainland list.
    all.resize(31);
    EXPECT_EQ(Constants::get_ARRAY_PROVINCES(), all);
}

TEST(ConstantsChoiceLists, NoGuestTipIsTheExactHtml) {
    EXPECT_EQ(Constants::get_NOGUEST_TIP(),
              QStringLiteral("还没有人看你!</br>快快抢先<font color='red'>去看看别人</font>吧！"));
}

// Every entry of every fixed choice list, in order: screens store positions,
// so a wrong or swapped entry anywhere changes what a member saved.
const struct {
    const char* name;
    QStringList (*get)();
    const char* entries;  // UTF-8, "|" between entries
} kExactLists[] = {
    {"get_PROVINCES", &Constants::get_PROVINCES,
     "北京|上海|天津|重庆|河北|山西|河南|辽宁|"
     "吉林|黑龙江|内蒙古|江苏|山东|安徽|浙江|"
     "福建|湖北|湖南|广东|广西|江西|四川|海南|"
     "贵州|云南|西藏|陕西|甘肃|青海|宁夏|新疆|"
     "台湾|香港|澳门"},
    {"get_ARRAY_OCCUPATION", &Constants::get_ARRAY_OCCUPATION,
     "在校学生|军人|私营业主|企业职工|"
     "农业劳动者|政府机关/事业单位工作者|其它"},
    {"get_ARRAY_INCOME", &Constants::get_ARRAY_INCOME,
     "小于2000|2000-5000|5000-10000|10000-20000|20000以上"},
    {"get_ARRAY_INTEREST", &Constants::get_ARRAY_INTEREST,
     "做运动|烹饪|读书|看电影|上网|听音乐|"
     "养小动物|摄影|旅游|做园艺|跳舞|看展览|购物"
     "|写作|绘画|研究计算机|做手工艺|研究汽车|"
     "玩电子游戏|其它"},
    {"get_ARRAY_PERSONALITY", &Constants::get_ARRAY_PERSONALITY,
     "宅|感性|体贴|憨厚|稳重|好强|冷静|温柔|自我|"
     "闷骚|正直|幽默|讲义气|孝顺|勇敢|有责任心|"
     "好动|随和|理智|强势|可爱"},
    {"get_ARRAY_PERSONALITY_WOMAN", &Constants::get_ARRAY_PERSONALITY_WOMAN,
     "幽默|理智|小资|温柔|有爱心|可爱|直爽|顾家|"
     "孝顺|好强|爱吃|宅|好动|善良|勇敢|多愁善感|"
     "贤惠|随和|冷静|强势|淑女"},
    {"get_ARRAY_PERSONALITY_MAN", &Constants::get_ARRAY_PERSONALITY_MAN,
     "好强|冷静|温柔|孝顺|闷骚|正直|宅|讲义气|"
     "自我|勇敢|有责任心|好动|随和|理智|强势|"
     "可爱|||||"},
    {"get_ARRAY_EDUCATION", &Constants::get_ARRAY_EDUCATION,
     "初中及以下|高中及中专|大专|本科|"
     "硕士及其以上"},
    {"get_ARRAY_MARRIAGE", &Constants::get_ARRAY_MARRIAGE, "未婚|离异|丧偶"},
    {"get_ARRAY_CAR", &Constants::get_ARRAY_CAR, "有车|没车|未填写"},
    {"get_ARRAY_CHARM_POSITION", &Constants::get_ARRAY_CHARM_POSITION,
     "笑容|眉毛|眼睛|头发|鼻梁|嘴唇|牙齿|颈部|"
     "耳朵|手|胳膊|胸部|腰部|脚|腿|臀部"},
    {"get_ARRAY_HOUSE", &Constants::get_ARRAY_HOUSE, "已购房|与父母同住|租房|其他"},
    {"get_ARRAY_LOVE_TYPE_MAN", &Constants::get_ARRAY_LOVE_TYPE_MAN,
     "成熟魅力|落落大方|眉清目秀|性感妩媚|"
     "善解人意|雍容华贵|活泼开朗|娇小可爱|"
     "温柔体贴"},
    {"get_ARRAY_LOVE_TYPE_WOMAN", &Constants::get_ARRAY_LOVE_TYPE_WOMAN,
     "温柔体贴|落落大方|外表帅气|活泼开朗|"
     "幽默风趣|性格可爱|成熟魅力|运动阳光"},
    {"get_ARRAY_WILL_PREMARITAL_SEX", &Constants::get_ARRAY_WILL_PREMARITAL_SEX, "能|不能|看情况"},
    {"get_ARRAY_WILL_PARENT", &Constants::get_ARRAY_WILL_PARENT, "愿意|不愿意|看情况"},
    {"get_ARRAY_WILL_LONG_DISTANCE", &Constants::get_ARRAY_WILL_LONG_DISTANCE, "能|不能|看情况"},
    {"get_ARRAY_CONSTELLATION", &Constants::get_ARRAY_CONSTELLATION,
     "白羊|金牛|双子|巨蟹|狮子|处女|天秤|天蝎|"
     "射手|摩羯|水瓶|双鱼"},
    {"get_ARRAY_BLOOD_TYPE", &Constants::get_ARRAY_BLOOD_TYPE, "A型|B型|AB型|O型"},
    {"get_ARRAY_WILL_CHILD", &Constants::get_ARRAY_WILL_CHILD, "要小孩|不要小孩|还没想好"},
    {"get_ARRAY_WEIGHT_MAN", &Constants::get_ARRAY_WEIGHT_MAN,
     "55kg以下|56kg-60kg|61kg-65kg|66kg-70kg|71kg-75kg|76kg-80kg"
     "|81kg-85kg|86kg-90kg|91kg以上"},
    {"get_WEIGHT_WOMAN", &Constants::get_WEIGHT_WOMAN,
     "35kg以下|36kg-40kg|41kg-45kg|46kg-50kg|51kg-55kg|56kg-60kg"
     "|61kg-65kg|66kg-70kg|71kg-75kg|76kg以上"},
    {"get_ARRAY_SEARCH_HEIGHT", &Constants::get_ARRAY_SEARCH_HEIGHT,
     "小于160cm|160-165cm|165-170cm|171-175cm|176-180cm|"
     "180cm以上"},
    {"get_ARRAY_HEIGHT_MAN", &Constants::get_ARRAY_HEIGHT_MAN,
     "165以下|165cm-170cm|171cm-175cm|176cm-180cm|181cm-185cm|"
     "185以上"},
    {"get_ARRAY_HEIGHT_WOMAN", &Constants::get_ARRAY_HEIGHT_WOMAN,
     "150cm以下|151cm-155cm|156cm-160cm|161cm-165cm|166cm-170cm|"
     "171以上"},
    {"get_ARRAY_SEARCH_AGES", &Constants::get_ARRAY_SEARCH_AGES,
     "18-20岁|21-25岁|26-30岁|31-35岁|36-40岁|41-45岁|"
     "46-50岁|51-55岁|56-60岁|61-65岁"},
};

// Comparing whole lists catches a wrong size, a swapped pair or a changed text in one check, and
// SCOPED_TRACE names the list in any failure.
TEST(ConstantsChoiceLists, EveryFixedListHoldsExactlyItsEntriesInOrder) {
    for (const auto& list : kExactLists) {
        SCOPED_TRACE(list.name);
        // split keeps empty parts, so "可爱|||||" gives that entry followed by five empty strings,
        // and no entry may itself contain "|". Adjacent literals join at compile time, so a "|"
        // may close one piece or open the next as long as exactly one stands between neighbouring
        // entries.
        EXPECT_EQ(list.get(), QString::fromUtf8(list.entries).split(QLatin1Char('|')));
    }
}

TEST(ConstantsChoiceLists, RuleBuiltListsCountEveryNumberInOrder) {
    QStringList weights;
    // 35 to 99 inclusive is 65 numbers, matching the WEIGHT rows' count and their first and last
    // texts; 145 to 200 is 56 numbers, matching the HEIGHT rows.
    for (int kg = 35; kg <= 99; ++kg)
        weights << QString::number(kg) + QStringLiteral("公斤");
    QStringList heights;
    for (int cm = 145; cm <= 200; ++cm)
        heights << QString::number(cm);
    EXPECT_EQ(Constants::get_ARRAY_WEIGHT(), weights);
    EXPECT_EQ(Constants::get_ARRAY_HEIGHT(), heights);
}

}  // namespace
