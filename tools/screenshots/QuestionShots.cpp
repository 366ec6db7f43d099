// The question set screens in their states: the editor with a question
// open, the removal question, and the category picker with a pick made.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TableView.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionItemCell.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Questions/ZDSelectQuestionController.h"

using namespace platform;

namespace {

// The editor on a navigation stack, with the demo member's set loaded.
std::shared_ptr<ZDResetQuestionInfoController> editorShown(ScreenDriver& driver) {
    auto editor = std::make_shared<ZDResetQuestionInfoController>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    nav->pushViewController(editor, false);
    driver.setRoot(nav);
    letTimePass(driver, 2.0);
    return editor;
}

void tap(ScreenDriver& driver, View* view) {
    if (view) {
        driver.tap(view);
    }
    letTimePass(driver, 0.6);
}

// Opens the first question of a chooser list and picks its second answer.
void pickInFirstQuestion(ScreenDriver& driver, ZDQuestionResetController& list) {
    if (list.myQuestionArr().isEmpty()) {
        return;
    }
    const int id = list.myQuestionArr().first().id;
    if (ZDQuesTitleView* header = list.headerFor(id); header && !header->isOpen()) {
        tap(driver, header->quesTitleBtn());
    }
    if (auto* cell = dynamic_cast<ZDQuestionItemCell*>(list.tableView()->cellForRow({0, 1}))) {
        tap(driver, cell->radioBtn());
    }
}

const ShotRegistrar kShots{{
    {QStringLiteral("questions-editor-question-open"),
     [](ScreenDriver& driver) {
         auto editor = editorShown(driver);
         const auto& questions = editor->resetQuestion()->myQuestionArr();
         if (!questions.isEmpty()) {
             tap(driver, editor->resetQuestion()->headerFor(questions.first().id)->quesTitleBtn());
         }
         letTimePass(driver, 0.5);
     }},
    {QStringLiteral("questions-editor-remove-question"),
     [](ScreenDriver& driver) {
         auto editor = editorShown(driver);
         const auto& questions = editor->resetQuestion()->myQuestionArr();
         if (!questions.isEmpty()) {
             tap(driver, editor->resetQuestion()->headerFor(questions.first().id)->checkbox());
         }
         letTimePass(driver, 0.6);
     }},
    {QStringLiteral("questions-picker-pick"),
     [](ScreenDriver& driver) {
         auto editor = editorShown(driver);
         if (editor->categoryButtons().size() > 1) {
             tap(driver, editor->categoryButtons()[1].get());
         }
         letTimePass(driver, 1.5);
         auto* nav = editor->navigationController();
         auto* picker =
             nav ? dynamic_cast<ZDSelectQuestionController*>(nav->topViewController()) : nullptr;
         if (picker) {
             pickInFirstQuestion(driver, *picker->resetQuestion());
         }
         letTimePass(driver, 0.5);
     }},
}};

}  // namespace
