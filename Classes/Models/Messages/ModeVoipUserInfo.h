/*
 * Maps a member's voice-call profile reply: the shared error pair plus uid, nickname and avatar
 * address, all as text under keys of the same names.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// A member's voice-call profile.
struct ModeVoipUserInfo : ModeBase {
    QString uid;
    QString nickname;
    QString avatar_url;

    static auto fields() {
        using R = ModeVoipUserInfo;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("uid", &R::uid), record::field("nickname", &R::nickname),
                            record::field("avatar_url", &R::avatar_url)));
    }
};
