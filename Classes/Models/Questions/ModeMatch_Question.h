#pragma once

#include "Models/ModeBase.h"

// The answer of an invitation to answer the member's questions.
struct ModeMatch_Question : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
