#pragma once

#include "Models/ModeBase.h"

// A member's voice-call profile.
struct ModeVoipUserInfo : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
