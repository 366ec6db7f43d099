#pragma once

#include "Models/Gifts/ModeGift.h"
#include "Models/ModeBase.h"

// The details of one gift, looked up by its id.
struct ModeGiftDesc : ModeBase, ModeGift {
    static auto fields() { return std::tuple_cat(ModeBase::fields(), ModeGift::fields()); }
};
