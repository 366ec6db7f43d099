#pragma once

#include "Models/ModeBase.h"

// The latest software version.
struct ModeDownload : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
