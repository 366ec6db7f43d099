#pragma once

#include "Models/ModeBase.h"

// The answer of a drift bottle picked up.
struct ModePickupBottleMsg : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
