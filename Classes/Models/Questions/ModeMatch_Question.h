#pragma once

#include <QJsonArray>

#include "Models/ModeBase.h"

// The answer of an invitation to answer the member's questions: the question
// categories to choose from, none when the invitation went out as it was.
struct ModeMatch_Question : ModeBase {
    QJsonArray results;

    static auto fields() {
        using R = ModeMatch_Question;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("results", &R::results)));
    }
};
