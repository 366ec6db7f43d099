#pragma once

#include "Models/ModeBase.h"

// The answer of the radar: the members near the signed-in member.
struct ModeRadar : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
