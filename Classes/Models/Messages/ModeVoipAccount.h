/*
 * Maps the reply that carries the member's own voice-call credentials: the shared error pair plus
 * the account, password, sub-account token and sub-account id, each kept as text under a key of
 * the same name.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The member's own voice-call account.
struct ModeVoipAccount : ModeBase {
    QString voip_account;
    QString voip_pwd;
    QString sub_token;
    QString sub_account_sid;

    static auto fields() {
        using R = ModeVoipAccount;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("voip_account", &R::voip_account),
                            record::field("voip_pwd", &R::voip_pwd),
                            record::field("sub_token", &R::sub_token),
                            record::field("sub_account_sid", &R::sub_account_sid)));
    }
};
