#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One saved login (a t_Logined row); the newest drives the automatic sign-in.
struct ModeUserLogined : ModeBase {
    int id = 0;   // the row id; larger is newer
    int sex = 0;  // 1 man, 0 woman
    QString uid;
    QString sid;
    QString login_name;
    QString password;
    QString nickname;

    static auto fields() {
        using R = ModeUserLogined;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("id", &R::id), record::field("sex", &R::sex),
                            record::field("uid", &R::uid), record::field("sid", &R::sid),
                            record::field("login_name", &R::login_name),
                            record::field("password", &R::password),
                            record::field("nickname", &R::nickname)));
    }
};
