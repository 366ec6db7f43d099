#pragma once

#include "Models/ModeBase.h"

// The answer of an album photo upload.
struct ModeUploadPhoto : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
