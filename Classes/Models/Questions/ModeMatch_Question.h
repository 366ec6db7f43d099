#pragma once

#include <optional>

#include "Models/ModeBase.h"
#include "Models/Questions/ModeQuesAndQuesType.h"

// The answer of an invitation to answer the member's questions. With results
// (a null counts as none) the member has no question set yet and is sent to
// set one up; without, the invitation went out and error_reason says so.
struct ModeMatch_Question : ModeBase {
    std::optional<ModeQuesAndQuesType> results;

    static auto fields() {
        using R = ModeMatch_Question;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("results", &R::results)));
    }
};
