#pragma once

#include <QString>

#include "Models/BrowseMember.h"
#include "Models/ModeBase.h"

// One member as every list, card and notice shows it. As a BrowseMember it
// opens that member's profile; screens that open a profile from elsewhere
// build one by hand with only uid (and, where known, nickname and
// small_avatar).
struct ModeSearchItem : ModeBase, BrowseMember {
    int age = 0;
    int height = 0;
    int total_albums = 0;
    QString uidowner;
    QString big_avatar;
    QString small_avatar;
    QString marriage;
    QString income;
    QString province;
    QString nickname;
    QString personalities;
    QString distance;
    bool vip = false;
    bool called = false;
    QString url;
    float created_at = 0;
    qint64 viewtype = 0;

    void setUid(const QString& value) { uid = value; }
    void setNickname(const QString& value) { nickname = value; }
    void setSmall_avatar(const QString& value) { small_avatar = value; }

    static auto fields() {
        using R = ModeSearchItem;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("age", &R::age), record::field("height", &R::height),
                record::field("total_albums", &R::total_albums), record::field("uid", &R::uid),
                record::field("uidowner", &R::uidowner),
                record::field("big_avatar", &R::big_avatar),
                record::field("small_avatar", &R::small_avatar),
                record::field("marriage", &R::marriage), record::field("income", &R::income),
                record::field("province", &R::province), record::field("nickname", &R::nickname),
                record::field("personalities", &R::personalities),
                record::field("distance", &R::distance), record::field("vip", &R::vip),
                record::field("called", &R::called), record::field("url", &R::url),
                record::field("created_at", &R::created_at),
                record::field("viewtype", &R::viewtype),
                record::field("isWriteLetter", &R::isWriteLetter)));
    }
};
