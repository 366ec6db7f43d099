#pragma once

#include "Models/ModeBase.h"

// The answer of a received gift unpacked.
struct ModeUnpackGift : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
