#pragma once

#include "Models/ModeBase.h"

// The answer of a voice call placed.
struct ModeVoipCallUserInfo : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
