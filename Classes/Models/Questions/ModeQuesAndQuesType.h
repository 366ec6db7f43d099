#pragma once

#include <QList>
#include <QString>

#include "Models/ModeBase.h"
#include "Models/Questions/ModeMyQuestion.h"
#include "Models/Questions/ModeQuestionType.h"

// The member's question set with the catalogue's categories and the texts
// of the set editor: the service's default invitation message, the most
// questions a set may hold and the text shown while the set is empty.
struct ModeQuesAndQuesType : ModeBase {
    QString invite_message;
    int need_question_num = 0;
    int can_edit_yf_message = 0;
    QString tip;
    QList<ModeQuestionType> categories;
    QList<ModeMyQuestion> questions;

    static auto fields() {
        using R = ModeQuesAndQuesType;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("invite_message", &R::invite_message),
                            record::field("need_question_num", &R::need_question_num),
                            record::field("can_edit_yf_message", &R::can_edit_yf_message),
                            record::field("tip", &R::tip),
                            record::field("categories", &R::categories),
                            record::field("questions", &R::questions)));
    }
};
