#pragma once

#include <QList>
#include <QString>

#include "Models/ModeBase.h"

// A question list with answer choices in the shape of the catalogue's
// records; no answer of the service is read into it.
struct MessageAnswars {
    int id = 0;
    QString content;
    bool selected = false;

    static auto fields() {
        using R = MessageAnswars;
        return std::make_tuple(record::field("id", &R::id), record::field("content", &R::content),
                               record::field("selected", &R::selected));
    }
};

struct MessageQuestions {
    int id = 0;
    QString content;
    QList<MessageAnswars> answers;

    static auto fields() {
        using R = MessageQuestions;
        return std::make_tuple(record::field("id", &R::id), record::field("content", &R::content),
                               record::field("answers", &R::answers));
    }
};

struct ModeQuestionAnswars : ModeBase {
    QList<MessageQuestions> questions;

    static auto fields() {
        using R = ModeQuestionAnswars;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("questions", &R::questions)));
    }
};
