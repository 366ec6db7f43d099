#pragma once

#include <QList>
#include <QString>

#include "Models/Account/ModeUserRegisterQuestion.h"
#include "Models/ModeBase.h"

// Result records of account calls that the client decodes into no longer:
// a verification-code check, a verification, a password change and a
// sign-up entry. Kept for answers that still carry their shape.

struct ModelCheck : ModeBase {
    QString mobile;
    QString verify_code;

    static auto fields() {
        using R = ModelCheck;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("mobile", &R::mobile),
                                              record::field("verify_code", &R::verify_code)));
    }
};

struct ModelVerify : ModeBase {
    QString mobile;

    static auto fields() {
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("mobile", &ModelVerify::mobile)));
    }
};

struct ModePassword : ModeBase {
    QString sid;

    static auto fields() {
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("sid", &ModePassword::sid)));
    }
};

struct ModeUserRegisterEntry : ModeBase {
    QString sid;
    QString uid;
    QString login_name;
    QString password;
    QList<ModeUserRegisterQuestion> albums;

    static auto fields() {
        using R = ModeUserRegisterEntry;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("sid", &R::sid), record::field("uid", &R::uid),
                            record::field("login_name", &R::login_name),
                            record::field("password", &R::password),
                            record::field("albums", &R::albums)));
    }
};
