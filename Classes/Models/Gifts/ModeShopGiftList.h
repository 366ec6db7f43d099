#pragma once

#include "Models/ModeBase.h"

// One page of the gift shop.
struct ModeShopGiftList : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
