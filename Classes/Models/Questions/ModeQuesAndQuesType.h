#pragma once

#include "Models/ModeBase.h"

// The member's questions and the question categories.
struct ModeQuesAndQuesType : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
