#pragma once

#include <QString>

#include "Models/Record.h"

// The signed-in member's avatar as the own-avatar screens show it: the review
// state (0 under review, 1 approved, 2 rejected; -1 and -2 no avatar) and the
// addresses of the small and large image.
struct AvatarStatus {
    int avatar_auth = 0;
    QString avatar;
    QString big_avatar;

    static auto fields() {
        return std::make_tuple(record::field("avatar_auth", &AvatarStatus::avatar_auth),
                               record::field("avatar", &AvatarStatus::avatar),
                               record::field("big_avatar", &AvatarStatus::big_avatar));
    }
};
