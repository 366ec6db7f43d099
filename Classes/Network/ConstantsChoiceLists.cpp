/*
 * Builds each profile choice list as a fresh QStringList, mostly from literals and, for the
 * per-kilogram weights and per-centimetre heights, from counting loops. get_ARRAY_PROVINCES is the
 * one list taken from another: it slices get_PROVINCES, so the two share their first 31 positions.
 * Nothing is cached, so a caller may change its copy without touching later calls.
 */
#include "Network/Constants.h"

// The profile choices. Screens and the profile questions tie answers to list
// positions, so texts and order must stay exactly as they are.

QStringList Constants::get_PROVINCES() {
    // 34 entries; 台湾, 香港 and 澳门 sit last, at indices 31 to 33, where get_ARRAY_PROVINCES cuts them
    // off.
    return {QStringLiteral("北京"),   QStringLiteral("上海"),   QStringLiteral("天津"),
            QStringLiteral("重庆"),   QStringLiteral("河北"),   QStringLiteral("山西"),
            QStringLiteral("河南"),   QStringLiteral("辽宁"),   QStringLiteral("吉林"),
            QStringLiteral("黑龙江"), QStringLiteral("内蒙古"), QStringLiteral("江苏"),
            QStringLiteral("山东"),   QStringLiteral("安徽"),   QStringLiteral("浙江"),
            QStringLiteral("福建"),   QStringLiteral("湖北"),   QStringLiteral("湖南"),
            QStringLiteral("广东"),   QStringLiteral("广西"),   QStringLiteral("江西"),
            QStringLiteral("四川"),   QStringLiteral("海南"),   QStringLiteral("贵州"),
            QStringLiteral("云南"),   QStringLiteral("西藏"),   QStringLiteral("陕西"),
            QStringLiteral("甘肃"),   QStringLiteral("青海"),   QStringLiteral("宁夏"),
            QStringLiteral("新疆"),   QStringLiteral("台湾"),   QStringLiteral("香港"),
            QStringLiteral("澳门")};
}

QStringList Constants::get_ARRAY_PROVINCES() {
    // Mainland provinces only: the full list without its last three entries.
    QStringList list = get_PROVINCES();
    // mid(0, 31) keeps indices 0 to 30, ending at 新疆. The count is fixed, so inserting an entry
    // earlier in get_PROVINCES would push 新疆 out of this list.
    return list.mid(0, 31);
}

QStringList Constants::get_ARRAY_OCCUPATION() {
    // 7 entries, with 其它 last at index 6.
    return {QStringLiteral("在校学生"),   QStringLiteral("军人"),
            QStringLiteral("私营业主"),   QStringLiteral("企业职工"),
            QStringLiteral("农业劳动者"), QStringLiteral("政府机关/事业单位工作者"),
            QStringLiteral("其它")};
}

QStringList Constants::get_ARRAY_INCOME() {
    // 5 ranges in rising order, from 小于2000 at index 0 to 20000以上 at index 4.
    return {QStringLiteral("小于2000"), QStringLiteral("2000-5000"), QStringLiteral("5000-10000"),
            QStringLiteral("10000-20000"), QStringLiteral("20000以上")};
}

QStringList Constants::get_ARRAY_INTEREST() {
    // 20 entries, with 其它 last at index 19.
    return {QStringLiteral("做运动"),     QStringLiteral("烹饪"),     QStringLiteral("读书"),
            QStringLiteral("看电影"),     QStringLiteral("上网"),     QStringLiteral("听音乐"),
            QStringLiteral("养小动物"),   QStringLiteral("摄影"),     QStringLiteral("旅游"),
            QStringLiteral("做园艺"),     QStringLiteral("跳舞"),     QStringLiteral("看展览"),
            QStringLiteral("购物"),       QStringLiteral("写作"),     QStringLiteral("绘画"),
            QStringLiteral("研究计算机"), QStringLiteral("做手工艺"), QStringLiteral("研究汽车"),
            QStringLiteral("玩电子游戏"), QStringLiteral("其它")};
}

QStringList Constants::get_ARRAY_PERSONALITY() {
    // 21 traits. The two gendered lists below share many texts with this one but at other
    // positions (宅 is index 0 here, 11 for women, 6 for men), so an index from one list does not
    // name the same trait in another.
    return {QStringLiteral("宅"),       QStringLiteral("感性"), QStringLiteral("体贴"),
            QStringLiteral("憨厚"),     QStringLiteral("稳重"), QStringLiteral("好强"),
            QStringLiteral("冷静"),     QStringLiteral("温柔"), QStringLiteral("自我"),
            QStringLiteral("闷骚"),     QStringLiteral("正直"), QStringLiteral("幽默"),
            QStringLiteral("讲义气"),   QStringLiteral("孝顺"), QStringLiteral("勇敢"),
            QStringLiteral("有责任心"), QStringLiteral("好动"), QStringLiteral("随和"),
            QStringLiteral("理智"),     QStringLiteral("强势"), QStringLiteral("可爱")};
}

QStringList Constants::get_ARRAY_PERSONALITY_WOMAN() {
    // 21 entries like the general list, ending with 淑女 at index 20.
    return {QStringLiteral("幽默"),     QStringLiteral("理智"),   QStringLiteral("小资"),
            QStringLiteral("温柔"),     QStringLiteral("有爱心"), QStringLiteral("可爱"),
            QStringLiteral("直爽"),     QStringLiteral("顾家"),   QStringLiteral("孝顺"),
            QStringLiteral("好强"),     QStringLiteral("爱吃"),   QStringLiteral("宅"),
            QStringLiteral("好动"),     QStringLiteral("善良"),   QStringLiteral("勇敢"),
            QStringLiteral("多愁善感"), QStringLiteral("贤惠"),   QStringLiteral("随和"),
            QStringLiteral("冷静"),     QStringLiteral("强势"),   QStringLiteral("淑女")};
}

// With its empties this list also has 21 entries, as the other two personality lists do; the texts
// fill indices 0 to 15.
QStringList Constants::get_ARRAY_PERSONALITY_MAN() {
    // The last five entries are empty choices.
    return {QStringLiteral("好强"), QStringLiteral("冷静"),     QStringLiteral("温柔"),
            QStringLiteral("孝顺"), QStringLiteral("闷骚"),     QStringLiteral("正直"),
            QStringLiteral("宅"),   QStringLiteral("讲义气"),   QStringLiteral("自我"),
            QStringLiteral("勇敢"), QStringLiteral("有责任心"), QStringLiteral("好动"),
            QStringLiteral("随和"), QStringLiteral("理智"),     QStringLiteral("强势"),
            QStringLiteral("可爱"), QStringLiteral(""),         QStringLiteral(""),
            QStringLiteral(""),     QStringLiteral(""),         QStringLiteral("")};
}

QStringList Constants::get_ARRAY_EDUCATION() {
    // 5 levels, lowest first.
    return {QStringLiteral("初中及以下"), QStringLiteral("高中及中专"), QStringLiteral("大专"),
            QStringLiteral("本科"), QStringLiteral("硕士及其以上")};
}

QStringList Constants::get_ARRAY_MARRIAGE() {
    return {QStringLiteral("未婚"), QStringLiteral("离异"), QStringLiteral("丧偶")};
}

QStringList Constants::get_ARRAY_CAR() {
    // 未填写 (not filled in) is itself a selectable entry, at index 2.
    return {QStringLiteral("有车"), QStringLiteral("没车"), QStringLiteral("未填写")};
}

QStringList Constants::get_ARRAY_CHARM_POSITION() {
    // 16 entries.
    return {QStringLiteral("笑容"), QStringLiteral("眉毛"), QStringLiteral("眼睛"),
            QStringLiteral("头发"), QStringLiteral("鼻梁"), QStringLiteral("嘴唇"),
            QStringLiteral("牙齿"), QStringLiteral("颈部"), QStringLiteral("耳朵"),
            QStringLiteral("手"),   QStringLiteral("胳膊"), QStringLiteral("胸部"),
            QStringLiteral("腰部"), QStringLiteral("脚"),   QStringLiteral("腿"),
            QStringLiteral("臀部")};
}

QStringList Constants::get_ARRAY_HOUSE() {
    // 4 entries; the last is written 其他 here but 其它 in the occupation and interest lists, so the
    // texts differ.
    return {QStringLiteral("已购房"), QStringLiteral("与父母同住"), QStringLiteral("租房"),
            QStringLiteral("其他")};
}

QStringList Constants::get_ARRAY_LOVE_TYPE_MAN() {
    // 9 types here and 8 in the woman's list; the two share 成熟魅力, 落落大方, 活泼开朗 and 温柔体贴, mostly at
    // different indices.
    return {QStringLiteral("成熟魅力"), QStringLiteral("落落大方"), QStringLiteral("眉清目秀"),
            QStringLiteral("性感妩媚"), QStringLiteral("善解人意"), QStringLiteral("雍容华贵"),
            QStringLiteral("活泼开朗"), QStringLiteral("娇小可爱"), QStringLiteral("温柔体贴")};
}

QStringList Constants::get_ARRAY_LOVE_TYPE_WOMAN() {
    // Of the texts shared with the man's list, only 落落大方 keeps the same index, 1.
    return {QStringLiteral("温柔体贴"), QStringLiteral("落落大方"), QStringLiteral("外表帅气"),
            QStringLiteral("活泼开朗"), QStringLiteral("幽默风趣"), QStringLiteral("性格可爱"),
            QStringLiteral("成熟魅力"), QStringLiteral("运动阳光")};
}

QStringList Constants::get_ARRAY_WILL_PREMARITAL_SEX() {
    // Same three texts as get_ARRAY_WILL_LONG_DISTANCE, so each index means the same answer in
    // both.
    return {QStringLiteral("能"), QStringLiteral("不能"), QStringLiteral("看情况")};
}

QStringList Constants::get_ARRAY_WILL_PARENT() {
    // Uses 愿意/不愿意 where the two neighbouring lists use 能/不能; 看情况 stays at index 2 in all three.
    return {QStringLiteral("愿意"), QStringLiteral("不愿意"), QStringLiteral("看情况")};
}

QStringList Constants::get_ARRAY_WILL_LONG_DISTANCE() {
    return {QStringLiteral("能"), QStringLiteral("不能"), QStringLiteral("看情况")};
}

QStringList Constants::get_ARRAY_CONSTELLATION() {
    // 12 signs, from 白羊 at index 0 to 双鱼 at index 11.
    return {QStringLiteral("白羊"), QStringLiteral("金牛"), QStringLiteral("双子"),
            QStringLiteral("巨蟹"), QStringLiteral("狮子"), QStringLiteral("处女"),
            QStringLiteral("天秤"), QStringLiteral("天蝎"), QStringLiteral("射手"),
            QStringLiteral("摩羯"), QStringLiteral("水瓶"), QStringLiteral("双鱼")};
}

QStringList Constants::get_ARRAY_BLOOD_TYPE() {
    // 4 types, with AB at index 2.
    return {QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("AB型"),
            QStringLiteral("O型")};
}

QStringList Constants::get_ARRAY_WILL_CHILD() {
    // 3 entries; 还没想好 at index 2 is the undecided choice.
    return {QStringLiteral("要小孩"), QStringLiteral("不要小孩"), QStringLiteral("还没想好")};
}

QStringList Constants::get_ARRAY_WEIGHT_MAN() {
    // 9 bands: 55kg以下 at index 0, then 5 kg bands from 56kg-60kg to 86kg-90kg, then 91kg以上 at
    // index 8.
    return {QStringLiteral("55kg以下"),  QStringLiteral("56kg-60kg"), QStringLiteral("61kg-65kg"),
            QStringLiteral("66kg-70kg"), QStringLiteral("71kg-75kg"), QStringLiteral("76kg-80kg"),
            QStringLiteral("81kg-85kg"), QStringLiteral("86kg-90kg"), QStringLiteral("91kg以上")};
}

QStringList Constants::get_WEIGHT_WOMAN() {
    // 10 bands starting 20 kg lower than the man's list, so 56kg-60kg is index 5 here but index 1
    // there.
    return {QStringLiteral("35kg以下"),  QStringLiteral("36kg-40kg"), QStringLiteral("41kg-45kg"),
            QStringLiteral("46kg-50kg"), QStringLiteral("51kg-55kg"), QStringLiteral("56kg-60kg"),
            QStringLiteral("61kg-65kg"), QStringLiteral("66kg-70kg"), QStringLiteral("71kg-75kg"),
            QStringLiteral("76kg以上")};
}

QStringList Constants::get_ARRAY_SEARCH_HEIGHT() {
    // 6 ranges, lowest first.
    return {QStringLiteral("小于160cm"), QStringLiteral("160-165cm"), QStringLiteral("165-170cm"),
            QStringLiteral("171-175cm"), QStringLiteral("176-180cm"), QStringLiteral("180cm以上")};
}

QStringList Constants::get_ARRAY_HEIGHT_MAN() {
    // 6 bands; the open ends 165以下 and 185以上 carry no cm, unlike the bands between them.
    return {QStringLiteral("165以下"),     QStringLiteral("165cm-170cm"),
            QStringLiteral("171cm-175cm"), QStringLiteral("176cm-180cm"),
            QStringLiteral("181cm-185cm"), QStringLiteral("185以上")};
}

QStringList Constants::get_ARRAY_HEIGHT_WOMAN() {
    // 6 bands, from 150cm以下 to 171以上, each 5 cm wide between the ends.
    return {QStringLiteral("150cm以下"),   QStringLiteral("151cm-155cm"),
            QStringLiteral("156cm-160cm"), QStringLiteral("161cm-165cm"),
            QStringLiteral("166cm-170cm"), QStringLiteral("171以上")};
}

QStringList Constants::get_ARRAY_SEARCH_AGES() {
    // 10 bands: 18-20岁 first, then 5-year bands from 21-25岁 to 61-65岁.
    return {QStringLiteral("18-20岁"), QStringLiteral("21-25岁"), QStringLiteral("26-30岁"),
            QStringLiteral("31-35岁"), QStringLiteral("36-40岁"), QStringLiteral("41-45岁"),
            QStringLiteral("46-50岁"), QStringLiteral("51-55岁"), QStringLiteral("56-60岁"),
            QStringLiteral("61-65岁")};
}

QStringList Constants::get_ARRAY_WEIGHT() {
    QStringList list;
    // Inclusive bounds give 65 entries, index i holding 35 + i: index 0 is "35公斤", index 64 is
    // "99公斤".
    for (int kg = 35; kg <= 99; ++kg) {
        list.append(QString::number(kg) + QStringLiteral("公斤"));
    }
    return list;
}

QStringList Constants::get_ARRAY_HEIGHT() {
    QStringList list;
    // Inclusive bounds give 56 entries, index i holding 145 + i with no unit, so index 25 is
    // "170".
    for (int cm = 145; cm <= 200; ++cm) {
        list.append(QString::number(cm));
    }
    return list;
}

QString Constants::get_NOGUEST_TIP() {
    // The tags are part of the returned string, so a display that does not render rich text shows
    // them as written.
    return QStringLiteral("还没有人看你!</br>快快抢先<font color='red'>去看看别人</font>吧！");
}
