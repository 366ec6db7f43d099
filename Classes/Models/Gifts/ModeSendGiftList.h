#pragma once

#include "Models/ModeBase.h"

// One page of the gifts sent.
struct ModeSendGiftList : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
