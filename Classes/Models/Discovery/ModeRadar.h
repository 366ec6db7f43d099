/*
 * The radar answer record holds ModeBase's fields, then the position, a nickname and the nearby
 * members, each decoded as a ModeRadarUserItem.
 */
#pragma once

#include <QList>
#include <QString>

#include "Models/Discovery/ModeRadarUserItem.h"
#include "Models/ModeBase.h"

// The answer of the radar: the members near the signed-in member.
struct ModeRadar : ModeBase {
    int position = 0;
    QString nickname;
    // Items decode without _point, because the grid point is not in their field list.
    QList<ModeRadarUserItem> list;

    static auto fields() {
        using R = ModeRadar;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("position", &R::position),
                                              record::field("nickname", &R::nickname),
                                              record::field("list", &R::list)));
    }
};
