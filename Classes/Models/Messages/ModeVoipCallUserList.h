#pragma once

#include "Models/ModeBase.h"

// The voice-call list.
struct ModeVoipCallUserList : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
