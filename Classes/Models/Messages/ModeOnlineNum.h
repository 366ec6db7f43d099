#pragma once

#include "Models/ModeBase.h"

// How many members can take a voice call now.
struct ModeOnlineNum : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
