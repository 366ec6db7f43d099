#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One profile question of the sign-up answer.
struct ModeUserRegisterQuestion : ModeBase {
    qint64 id = 0;  // which profile question this is
    QString question;
    QString answer;
    // Never in an answer: the title the profile-question screens give it.
    QString questionTitle;

    static auto fields() {
        using R = ModeUserRegisterQuestion;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("id", &R::id), record::field("question", &R::question),
                            record::field("answer", &R::answer)));
    }
};
