/*
 * One visitor of a visitors page. It derives only from BrowseMember, so fields() reads no ModeBase
 * keys and a visitor carries no error of its own.
 */
#pragma once

#include <QString>

#include "Models/BrowseMember.h"
#include "Models/Record.h"

// One visitor of the visitors list.
struct ModeVisitItem : BrowseMember {
    QString nickname;
    QString province;
    // age and height are kept as text, unlike the ints in ModeFollower.
    QString age;
    QString height;
    QString birthday;
    QString big_avatar;
    QString small_avatar;
    qint64 created_at = 0;

    // uid and isWriteLetter belong to BrowseMember but are keyed here all the same.
    static auto fields() {
        using R = ModeVisitItem;
        return std::make_tuple(
            record::field("uid", &R::uid), record::field("nickname", &R::nickname),
            record::field("province", &R::province), record::field("age", &R::age),
            record::field("height", &R::height), record::field("birthday", &R::birthday),
            record::field("big_avatar", &R::big_avatar),
            record::field("small_avatar", &R::small_avatar),
            record::field("created_at", &R::created_at),
            record::field("isWriteLetter", &R::isWriteLetter));
    }
};
