#pragma once

#include "Models/ModeBase.h"

// One page of the gift chart.
struct RankList : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
