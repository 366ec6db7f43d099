/*
 * Maps the reply to a blind voice call: the shared error pair, a member's uid, nickname, avatar
 * address and age, and a call-service account and password, each under a key of the same name.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of a blind voice call.
struct ModeVoipBlurCall : ModeBase {
    QString uid;
    QString nickname;
    QString avatar_url;
    QString voip_account;
    QString voip_pwd;
    // age is an int here, while ModeUser keeps age as text.
    int age = 0;

    static auto fields() {
        using R = ModeVoipBlurCall;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("uid", &R::uid), record::field("nickname", &R::nickname),
                            record::field("avatar_url", &R::avatar_url),
                            record::field("voip_account", &R::voip_account),
                            record::field("voip_pwd", &R::voip_pwd),
                            record::field("age", &R::age)));
    }
};
