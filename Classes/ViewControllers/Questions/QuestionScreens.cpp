/*
 * Registers the three question screens and the three question row cells with the storyboard
 * registry under their nib names, so each can then be created by name.
 */
#include "ViewControllers/Questions/QuestionScreens.h"

#include "ViewControllers/Questions/QuestionMultipleCell.h"
#include "ViewControllers/Questions/QuestionSingleCell.h"
#include "ViewControllers/Questions/QuestionSpaceCell.h"
#include "ViewControllers/Questions/ZDResetQuestionController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

void registerQuestionScreens() {
    ZDResetQuestionController::registerNib();
    ZDResetQuestionInfoController::registerNib();
    ZDSelectQuestionController::registerNib();
    QuestionSingleCell::registerNib();
    QuestionMultipleCell::registerNib();
    QuestionSpaceCell::registerNib();
}
