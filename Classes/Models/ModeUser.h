/*
 * Pairs each member with a JSON key of the same name through fields(), which appends them after
 * ModeBase's error pair. Four members are lists of other record types. Most profile values,
 * including height, weight and age, are kept as text, while review codes and counters are ints and
 * the switches are bools that default to false. No member is derived from another; each comes
 * straight from its own key.
 */
#pragma once

#include <QList>
#include <QString>

#include "Models/Account/ModeUserRegisterQuestion.h"
#include "Models/ModeBase.h"
#include "Models/Profiles/ModeAlbumPhoto.h"
#include "Models/Profiles/ModeGuest.h"

// A member's full record: identity (uid, session id, login name, password),
// the profile, the partner requirements (re_...), review and verification
// states, privacy switches and a few answers of single calls. The answer of
// sign-in, sign-up, profile and privacy calls.
//
// A plain value: copying it copies the nested lists too.
//
// avatar_auth: 0 under review, 1 approved, 2 rejected; the own-avatar screens
// read -1 and -2 as "no avatar". sex: 1 man, 0 woman. auth (sign-up answer):
// absent or "none" signed in, "mobile" the mobile number must be verified.
struct ModeUser : ModeBase {
    int avatar_auth = 0;
    QString avatar;
    QString big_avatar;
    // questions and answers share the ModeUserRegisterQuestion type, and nothing here pairs an
    // answer with its question by position.
    QList<ModeUserRegisterQuestion> questions;
    QList<ModeUserRegisterQuestion> answers;
    // visitors and albums hold what the reply lists, while total_visitors and total_albums come
    // under their own keys, so the counts and the list lengths are not tied together here.
    QList<ModeGuest> visitors;
    QList<ModeAlbumPhoto> albums;
    // money counts red beans as an int, in the same unit that ModeShopGiftList's money holds.
    int total_visitors = 0;
    int total_albums = 0;
    int money = 0;  // red beans
    QString auth;
    int sex = 0;
    QString uid;
    // sid and password travel in the same record as the profile, so a copy made for display
    // carries them too.
    QString sid;
    QString login_name;
    QString password;
    QString monologue;
    QString nickname;
    // height, weight and distance are text here, while ModeSearchItem keeps height as an int and
    // distance as text; convert the values when moving them between the two.
    QString height;
    QString weight;
    QString distance;
    QString blood_type;
    QString education;
    QString occupation;
    QString house;
    QString car;
    QString income;
    QString marriage;
    QString will_child;
    QString will_parent;
    QString will_long_distance;
    QString will_premarital_sex;
    QString love_type;
    QString charm_position;
    QString interests;
    QString personalities;
    // The partner requirements are text too, and this struct does not check that a minimum is
    // below its maximum or that either one is set.
    QString re_min_height;
    QString re_max_height;
    QString re_min_age;
    QString re_max_age;
    QString re_city;
    QString re_education;
    QString re_income;
    QString re_province;
    QString constellation;
    QString qq;
    // age and birthday are separate keys, both text, and nothing here derives one from the other.
    QString age;
    QString birthday;
    QString province;
    QString city;
    // These review and score fields are plain ints whose codes are not given here, unlike
    // avatar_auth.
    int monologue_auth = 0;
    int nickname_auth = 0;
    int honest = 0;
    int integrity = 0;
    QString mobile;
    // Each switch starts false on a default-built record, so a hand-made ModeUser reads as
    // unverified, offline and with every permission off.
    bool mobile_auth_status = false;
    bool idcard_auth_status = false;
    bool online_status = false;
    bool allow_mobile_show = false;
    bool has_ring = false;
    bool has_avatar = false;
    bool can_message = false;
    bool crop_photo = false;
    bool can_idcard_auth = false;
    bool allow_location = false;
    bool allow_push = false;
    bool confirm = false;
    bool block = false;

    static auto fields() {
        using R = ModeUser;
        // Every member above has one entry here, in declaration order, after error and
        // error_reason; a new member needs its own entry, or it gets no key.
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("avatar_auth", &R::avatar_auth), record::field("avatar", &R::avatar),
                record::field("big_avatar", &R::big_avatar),
                record::field("questions", &R::questions), record::field("answers", &R::answers),
                record::field("visitors", &R::visitors), record::field("albums", &R::albums),
                record::field("total_visitors", &R::total_visitors),
                record::field("total_albums", &R::total_albums), record::field("money", &R::money),
                record::field("auth", &R::auth), record::field("sex", &R::sex),
                record::field("uid", &R::uid), record::field("sid", &R::sid),
                record::field("login_name", &R::login_name),
                record::field("password", &R::password), record::field("monologue", &R::monologue),
                record::field("nickname", &R::nickname), record::field("height", &R::height),
                record::field("weight", &R::weight), record::field("distance", &R::distance),
                record::field("blood_type", &R::blood_type),
                record::field("education", &R::education),
                record::field("occupation", &R::occupation), record::field("house", &R::house),
                record::field("car", &R::car), record::field("income", &R::income),
                record::field("marriage", &R::marriage),
                record::field("will_child", &R::will_child),
                record::field("will_parent", &R::will_parent),
                record::field("will_long_distance", &R::will_long_distance),
                record::field("will_premarital_sex", &R::will_premarital_sex),
                record::field("love_type", &R::love_type),
                record::field("charm_position", &R::charm_position),
                record::field("interests", &R::interests),
                record::field("personalities", &R::personalities),
                record::field("re_min_height", &R::re_min_height),
                record::field("re_max_height", &R::re_max_height),
                record::field("re_min_age", &R::re_min_age),
                record::field("re_max_age", &R::re_max_age), record::field("re_city", &R::re_city),
                record::field("re_education", &R::re_education),
                record::field("re_income", &R::re_income),
                record::field("re_province", &R::re_province),
                record::field("constellation", &R::constellation), record::field("qq", &R::qq),
                record::field("age", &R::age), record::field("birthday", &R::birthday),
                record::field("province", &R::province), record::field("city", &R::city),
                record::field("monologue_auth", &R::monologue_auth),
                record::field("nickname_auth", &R::nickname_auth),
                record::field("honest", &R::honest), record::field("integrity", &R::integrity),
                record::field("mobile", &R::mobile),
                record::field("mobile_auth_status", &R::mobile_auth_status),
                record::field("idcard_auth_status", &R::idcard_auth_status),
                record::field("online_status", &R::online_status),
                record::field("allow_mobile_show", &R::allow_mobile_show),
                record::field("has_ring", &R::has_ring),
                record::field("has_avatar", &R::has_avatar),
                record::field("can_message", &R::can_message),
                record::field("crop_photo", &R::crop_photo),
                record::field("can_idcard_auth", &R::can_idcard_auth),
                record::field("allow_location", &R::allow_location),
                record::field("allow_push", &R::allow_push), record::field("confirm", &R::confirm),
                record::field("block", &R::block)));
    }
};
