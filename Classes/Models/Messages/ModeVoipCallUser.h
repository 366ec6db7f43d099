#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One entry of the voice-call list.
struct ModeVoipCallUser : ModeBase {
    QString id;
    QString uid;  // the other member
    QString avatar_url;
    QString nickname;
    QString status;  // the call's state as the server names it
    QString content;
    int created_at = 0;
    QString voip_account;  // the member's account on the call service
    QString voip_pwd;

    static auto fields() {
        using R = ModeVoipCallUser;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("id", &R::id), record::field("uid", &R::uid),
                record::field("avatar_url", &R::avatar_url),
                record::field("nickname", &R::nickname), record::field("status", &R::status),
                record::field("content", &R::content), record::field("created_at", &R::created_at),
                record::field("voip_account", &R::voip_account),
                record::field("voip_pwd", &R::voip_pwd)));
    }
};
