#pragma once

#include "Models/ModeBase.h"

// One page of the questions of a category.
struct ModeQuestionCategoryList : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
