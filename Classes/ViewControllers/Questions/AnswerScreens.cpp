#include "ViewControllers/Questions/AnswerScreens.h"

#include "ViewControllers/Questions/AnswerQuestions.h"
#include "ViewControllers/Questions/FateIndex.h"
#include "ViewControllers/Questions/MessageSeeAnswerViewController.h"

namespace AnswerScreens {

// Registers the three question screens with their factories so they can be created by name.
// FateIndex registers by class and the other two through their nibs.
void registerAnswerScreens() {
    AnswerQuestions::registerNib();
    FateIndex::registerClass();
    MessageSeeAnswerViewController::registerNib();
}

}  // namespace AnswerScreens
