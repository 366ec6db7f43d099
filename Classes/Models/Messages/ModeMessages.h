#pragma once

#include "Models/ModeBase.h"

// One page of the conversation list.
struct ModeMessages : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
