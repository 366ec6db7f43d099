#pragma once

#include "Models/ModeBase.h"

// The member's own album.
struct ModeAlbum : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
