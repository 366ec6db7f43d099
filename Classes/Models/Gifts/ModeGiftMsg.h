#pragma once

#include "Models/ModeBase.h"

// The answer of a gift given.
struct ModeGiftMsg : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
