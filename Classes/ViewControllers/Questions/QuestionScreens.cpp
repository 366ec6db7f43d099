#include "ViewControllers/Questions/QuestionScreens.h"

#include "ViewControllers/Questions/ZDResetQuestionController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

void registerQuestionScreens() {
    ZDResetQuestionController::registerNib();
    ZDResetQuestionInfoController::registerNib();
    ZDSelectQuestionController::registerNib();
}
