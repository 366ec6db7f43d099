#pragma once

#include "Models/ModeBase.h"

// The answer of a shake.
struct ModeShake : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
