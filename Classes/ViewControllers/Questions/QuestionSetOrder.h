#pragma once

#include "Models/Questions/ModeQuesAndQuesType.h"
#include "Util/RecordOrder.h"

// The one order of the member's question set: the set editor's fetches and
// saves, and the saves of the category picker the editor opens, which it
// hands its order (ZDSelectQuestionController::setQuestionSet).
using QuestionSetOrder = RecordOrder<held::QuestionSet, ModeQuesAndQuesType>;
