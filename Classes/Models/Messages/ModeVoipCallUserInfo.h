/*
 * Maps the reply to a voice call placed: only the shared error pair plus a call-service account
 * and password, both as text.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of a voice call placed.
struct ModeVoipCallUserInfo : ModeBase {
    QString voip_account;
    QString voip_pwd;

    static auto fields() {
        using R = ModeVoipCallUserInfo;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("voip_account", &R::voip_account),
                                              record::field("voip_pwd", &R::voip_pwd)));
    }
};
