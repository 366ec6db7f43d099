// The question exchange reached from the demo conversation: answering the
// partner's questions (choosing, the comparison panel, no questions), the
// match score after the answers went out, and the answers of a score card.
#include "Shots.h"

#include "App/AppManager.h"
#include "Models/ModeUser.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Button.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Questions/AnswerQuestions.h"
#include "ViewControllers/Questions/AnswerQuestionsCells.h"
#include "ViewControllers/Questions/FateIndex.h"
#include "ViewControllers/Questions/FateIndexTableViewCell.h"

using namespace platform;

namespace {

// The demo member in the demo conversation with 晓晴.
std::shared_ptr<NavigationController> openConversation(ScreenDriver& driver) {
    // Both users go into the shared UsersManager before any screen is built, and they stay set
    // there after this shot returns.
    ModeUser owner;
    owner.uid = QStringLiteral("880001");
    owner.sex = 1;
    owner.nickname = QStringLiteral("子墨");
    owner.avatar = QStringLiteral("/avatars/1.png");
    UsersManager::share().setUserOwner(owner);
    ModeMessageUser partner;
    partner.uid = QStringLiteral("880101");
    partner.nickname = QStringLiteral("晓晴");
    partner.avatar = QStringLiteral("/avatars/2.png");
    UsersManager::share().set_userChatter(partner);
    // A plain ViewController sits under the conversation, so the conversation is pushed onto a
    // stack and top() can read it as the last controller.
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    nav->pushViewController(std::make_shared<MessagerViewController>(), false);
    driver.setRoot(nav);
    // 1.5 seconds of driver time pass so the conversation has its rows before openAnswering scans
    // tableViewData().
    letTimePass(driver, 1.5);
    return nav;
}

template <typename T>
std::shared_ptr<T> top(const std::shared_ptr<NavigationController>& nav) {
    // Casts the stack's last controller. It gives null when that controller is of another type, so
    // every caller here checks the result.
    return std::dynamic_pointer_cast<T>(nav->viewControllers().back());
}

// The answering of the conversation's invitation (exchange 501).
std::shared_ptr<AnswerQuestions> openAnswering(ScreenDriver& driver,
                                               const std::shared_ptr<NavigationController>& nav) {
    auto conversation = top<MessagerViewController>(nav);
    // Without the conversation on top, no row can be tapped and the shot ends on whatever is
    // shown.
    if (!conversation) {
        return nullptr;
    }
    // Only the first row whose qid is "501" is tapped. If none matches, nothing is tapped, and the
    // top() below gives null unless an AnswerQuestions is already on top.
    for (const MessageRecord& row : conversation->tableViewData()) {
        if (row->qid == QLatin1String("501")) {
            conversation->onTapTransferAnswerUserQuestioning(row);
            break;
        }
    }
    letTimePass(driver, 1.5);
    return top<AnswerQuestions>(nav);
}

// row is an index in section 0. cellForRow gives null for a row that is not on screen or is of
// another class; then the tap is skipped, but the 0.2 s still pass.
void choose(ScreenDriver& driver, AnswerQuestions& screen, int row) {
    auto* cell =
        dynamic_cast<AnswerSelectCell*>(screen.tableView()->cellForRow(IndexPath::forRow(row, 0)));
    if (cell) {
        // Fires the button's touch-up action directly, with no touch events.
        cell->btn->sendActions(ControlEventTouchUpInside);
    }
    letTimePass(driver, 0.2);
}

void answerAll(ScreenDriver& driver, AnswerQuestions& screen) {
    // The count is read once, before any question is answered.
    const auto count = screen.arrayQuestions().size();
    for (qsizetype i = 0; i < count; ++i) {
        // Choices alternate with i % 2: question 0 takes row 0, question 1 takes row 1, question 2
        // takes row 0 again.
        choose(driver, screen, int(i % 2));
        // After each choice the screen moves on and then checks the answer, in that order. The
        // final 1.5 s let the screen that follows the last question appear.
        screen.getNextQuestion();
        screen.checkAnser();
        letTimePass(driver, 0.2);
    }
    letTimePass(driver, 1.5);
}

void answeringChoosing(ScreenDriver& driver) {
    auto nav = openConversation(driver);
    if (auto screen = openAnswering(driver, nav)) {
        choose(driver, *screen, 1);
    }
}

// Picks row 2 and moves to the next question, then waits 0.3 s.
void answeringCompared(ScreenDriver& driver) {
    auto nav = openConversation(driver);
    if (auto screen = openAnswering(driver, nav)) {
        choose(driver, *screen, 2);
        screen->getNextQuestion();
        letTimePass(driver, 0.3);
    }
}

void answeringWithoutQuestions(ScreenDriver& driver) {
    auto nav = openConversation(driver);
    // Calls AppManager directly with an empty question list instead of tapping an invitation row.
    AppManager::share().transferAnswerQuestions(nav.get(), {}, QStringLiteral("501"),
                                                QStringLiteral("880101"), ModeYFUser{});
    letTimePass(driver, 1.0);
}

void scoreAfterAnswering(ScreenDriver& driver) {
    auto nav = openConversation(driver);
    if (auto screen = openAnswering(driver, nav)) {
        answerAll(driver, *screen);
    }
}

void answersOfACard(ScreenDriver& driver) {
    auto nav = openConversation(driver);
    auto screen = openAnswering(driver, nav);
    // Unlike the other shots, this one stops when there is no answering screen to work on.
    if (!screen) {
        return;
    }
    answerAll(driver, *screen);
    // The first card of a FateIndex on top is asked to show its answers. If the score screen or
    // its row-0 cell is missing, only time passes.
    if (auto score = top<FateIndex>(nav)) {
        if (auto* card = dynamic_cast<FateIndexTableViewCell*>(
                score->tableView()->cellForRow(IndexPath::forRow(0, 0)))) {
            card->checkAnswers();
        }
    }
    letTimePass(driver, 1.5);
}

// Each entry pairs a shot name with the function that builds it.
const ShotRegistrar kShots{{
    {QStringLiteral("AnswerQuestions-choosing"), answeringChoosing},
    {QStringLiteral("AnswerQuestions-compared"), answeringCompared},
    {QStringLiteral("AnswerQuestions-no-questions"), answeringWithoutQuestions},
    {QStringLiteral("FateIndex-after-answering"), scoreAfterAnswering},
    {QStringLiteral("MessageSeeAnswerViewController-answers"), answersOfACard},
}};

}  // namespace
