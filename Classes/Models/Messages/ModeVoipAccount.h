#pragma once

#include "Models/ModeBase.h"

// The member's own voice-call account.
struct ModeVoipAccount : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
