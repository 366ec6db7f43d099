#pragma once

#include "Models/ModeBase.h"

// The answer of a drift bottle thrown.
struct ModeBottleMsg : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
