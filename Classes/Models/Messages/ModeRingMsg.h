#pragma once

#include "Models/ModeBase.h"

// The member's voice greeting, read or saved.
struct ModeRingMsg : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
