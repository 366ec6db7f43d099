#pragma once

#include <QString>

#include <optional>

#include "Models/Discovery/ModePoint.h"
#include "Models/ModeBase.h"

// One member near the signed-in member, as the radar answer lists them. The
// grid point the member holds while the radar shows it is the client's own
// (`_point`); the answer never carries it.
struct ModeRadarUserItem : ModeBase {
    QString uid;
    QString big_avatar;
    QString small_avatar;
    QString province;
    QString marriage;
    QString income;
    QString personalities;
    QString nickname;
    QString distance;
    int age = 0;
    int total_albums = 0;

    std::optional<ModePoint> _point;

    static auto fields() {
        using R = ModeRadarUserItem;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("uid", &R::uid), record::field("big_avatar", &R::big_avatar),
                record::field("small_avatar", &R::small_avatar),
                record::field("province", &R::province), record::field("marriage", &R::marriage),
                record::field("income", &R::income),
                record::field("personalities", &R::personalities),
                record::field("nickname", &R::nickname), record::field("distance", &R::distance),
                record::field("age", &R::age), record::field("total_albums", &R::total_albums)));
    }
};
