#pragma once

#include "Models/ModeBase.h"

// The description of one gift.
struct ModeGiftDesc : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
