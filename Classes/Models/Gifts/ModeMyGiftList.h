#pragma once

#include "Models/ModeBase.h"

// One page of the gifts received.
struct ModeMyGiftList : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
