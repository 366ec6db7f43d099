#pragma once

#include "Models/ModeBase.h"

// A member's questions with the match result, and the answer of answering them.
struct ModeYFShow : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
