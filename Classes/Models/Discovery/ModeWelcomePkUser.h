/*
 * One recommended member, decoded from a plain field list with no ModeBase fields, so it carries
 * no result code of its own.
 */
#pragma once

#include <QString>

#include "Models/Record.h"

// One member of the daily recommendations.
struct ModeWelcomePkUser {
    QString uid;
    QString big_avatar;
    QString small_avatar;
    // Age and height are kept as text, unlike ModeRadarUserItem's int age, so a caller must
    // convert them before comparing or doing arithmetic.
    QString age;
    QString height;
    QString marriage;
    QString income;
    QString province;
    QString nickname;

    static auto fields() {
        using R = ModeWelcomePkUser;
        return std::make_tuple(
            record::field("uid", &R::uid), record::field("big_avatar", &R::big_avatar),
            record::field("small_avatar", &R::small_avatar), record::field("age", &R::age),
            record::field("height", &R::height), record::field("marriage", &R::marriage),
            record::field("income", &R::income), record::field("province", &R::province),
            record::field("nickname", &R::nickname));
    }
};
