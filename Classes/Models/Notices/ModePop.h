/*
 * A question pop-up read from an answer: the question, three answer texts, a member's uid and
 * avatar, and a list of ModeMessageUser records. fields() adds these keys after ModeBase's.
 */
#pragma once

#include <QList>
#include <QString>

#include "Models/ModeBase.h"
#include "Models/ModeMessageUser.h"

// A question pop-up with three answers and the members waiting on it.
struct ModePop : ModeBase {
    QString question;
    QString first_answer;
    QString second_answer;
    QString third_answer;
    QString uid;
    QString avatar;
    // This count comes as its own key. Nothing here takes it from list.size(), so the two can
    // differ.
    int total_unaccepted_num = 0;
    QList<ModeMessageUser> list;

    static auto fields() {
        using R = ModePop;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("question", &R::question),
                            record::field("first_answer", &R::first_answer),
                            record::field("second_answer", &R::second_answer),
                            record::field("third_answer", &R::third_answer),
                            record::field("uid", &R::uid), record::field("avatar", &R::avatar),
                            record::field("total_unaccepted_num", &R::total_unaccepted_num),
                            record::field("list", &R::list)));
    }
};
