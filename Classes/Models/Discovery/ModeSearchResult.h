#pragma once

#include "Models/ModeBase.h"

// A page of members: the answer of the destiny lists, the search and the members
// online.
struct ModeSearchResult : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
