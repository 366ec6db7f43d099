#pragma once

#include <QList>
#include <QString>

#include "Models/Record.h"

// One answer choice of a catalogue question. Its id is never 0: 0 in a
// question's question_selected means that no answer is chosen.
struct ModeQuesAnswer {
    int id = 0;
    QString content;
    bool selected = false;

    static auto fields() {
        using R = ModeQuesAnswer;
        return std::make_tuple(record::field("id", &R::id), record::field("content", &R::content),
                               record::field("selected", &R::selected));
    }
};

// One catalogue question: a question of the member's set (with the member's
// answer in question_selected) or of a category page. The answers come in
// display order.
struct ModeMyQuestion {
    int id = 0;
    int user_type = 0;
    QString content;
    int question_selected = 0;
    QString product_channel_id;
    QList<ModeQuesAnswer> answers;

    static auto fields() {
        using R = ModeMyQuestion;
        return std::make_tuple(record::field("id", &R::id),
                               record::field("user_type", &R::user_type),
                               record::field("content", &R::content),
                               record::field("question_selected", &R::question_selected),
                               record::field("product_channel_id", &R::product_channel_id),
                               record::field("answers", &R::answers));
    }
};
