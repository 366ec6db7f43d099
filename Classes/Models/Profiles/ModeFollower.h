/*
 * One member of a follow list, read from ModeBase's keys followed by the member's own. uid and
 * isWriteLetter are not declared here. They come from the BrowseMember base, as ModeVisitItem's
 * fields() shows, and fields() still keys them.
 */
#pragma once

#include <QString>

#include "Models/BrowseMember.h"
#include "Models/ModeBase.h"

// One member of a follow list.
struct ModeFollower : ModeBase, BrowseMember {
    QString uidowner;
    QString big_avatar;
    QString small_avatar;
    QString marriage;
    QString income;
    QString nickname;
    QString personalities;
    QString province;
    // age and height are ints here, while ModeVisitItem keeps them as text.
    int age = 0;
    int height = 0;
    int total_albums = 0;
    qint64 created_at = 0;
    // This is keyed under its own name. It has nothing to do with followers_num in
    // ModeFollowManager.
    bool isFollowerMe = false;

    static auto fields() {
        using R = ModeFollower;
        // The uid key comes before uidowner. isWriteLetter comes last, after the members this
        // struct declares.
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("uid", &R::uid), record::field("uidowner", &R::uidowner),
                            record::field("big_avatar", &R::big_avatar),
                            record::field("small_avatar", &R::small_avatar),
                            record::field("marriage", &R::marriage),
                            record::field("income", &R::income),
                            record::field("nickname", &R::nickname),
                            record::field("personalities", &R::personalities),
                            record::field("province", &R::province), record::field("age", &R::age),
                            record::field("height", &R::height),
                            record::field("total_albums", &R::total_albums),
                            record::field("created_at", &R::created_at),
                            record::field("isFollowerMe", &R::isFollowerMe),
                            record::field("isWriteLetter", &R::isWriteLetter)));
    }
};
