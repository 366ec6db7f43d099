#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of an avatar or album photo upload. avatar_auth and image_auth
// are review states: 0 under review, 1 approved, 2 rejected.
struct ModeAvatar : ModeBase {
    QString id;
    QString small;
    QString big;
    int avatar_auth = 0;
    int image_auth = 0;
    bool photoMaster = false;

    static auto fields() {
        using R = ModeAvatar;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("id", &R::id), record::field("small", &R::small),
                            record::field("big", &R::big),
                            record::field("avatar_auth", &R::avatar_auth),
                            record::field("image_auth", &R::image_auth),
                            record::field("photoMaster", &R::photoMaster)));
    }
};
