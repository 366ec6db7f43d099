#pragma once

#include <QString>

#include "Models/ModeBase.h"

// An avatar as the album endpoints describe it: its id, the addresses of
// its small and large picture and its review state (auth_status, 0 under
// review, 1 approved, 2 rejected). No answer of the client is read into it;
// the avatar upload answers with ModeAvatar.
struct ModelAvatar : ModeBase {
    QString id;
    QString small;
    QString big;
    int auth_status = 0;

    static auto fields() {
        using R = ModelAvatar;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("id", &R::id), record::field("small", &R::small),
                            record::field("big", &R::big),
                            record::field("auth_status", &R::auth_status)));
    }
};
