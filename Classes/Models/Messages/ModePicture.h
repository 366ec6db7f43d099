#pragma once

#include "Models/ModeBase.h"

// The answer of a picture or voice message sent.
struct ModePicture : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
