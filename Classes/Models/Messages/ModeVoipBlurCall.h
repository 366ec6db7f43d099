#pragma once

#include "Models/ModeBase.h"

// The answer of a blind voice call.
struct ModeVoipBlurCall : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
