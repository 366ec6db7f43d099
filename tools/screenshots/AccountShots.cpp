// The account screens in their states: sign-up in its navigation stack with
// an age chosen, the mobile sign-up filled in, and a woman's profile
// questions on the height panel.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/RegisterQuestion.h"
#include "ViewControllers/Account/VerifyMobile.h"

using namespace platform;

namespace {

// Signs in a member of the given sex and stores a question list of six ids, in the order shown.
void signInMember(int sex) {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("demo-session");
    member.sex = sex;
    UsersManager::share().setUserOwner(member);
    QList<ModeUserRegisterQuestion> questions;
    for (qint64 id : {4, 5, 1, 16, 2, 23}) {
        ModeUserRegisterQuestion question;
        question.id = id;
        questions.append(question);
    }
    UsersManager::share().setQuestionList(questions);
}

const ShotRegistrar kAccountShots{{
    {QStringLiteral("account-register-age"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<Register>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         driver.advance(0.5);
         // didSelectRow is called directly to update the screen's state. selectRow then moves the
         // picker to row 12 without animation, so the screen and the wheel agree.
         screen->didSelectRow(*screen->picker(), 12, 0);
         screen->picker()->selectRow(12, 0, false);
         driver.advance(0.5);
     }},
    {QStringLiteral("account-verify-filled"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<VerifyMobile>();
         // Age and sex are set before the screen becomes the root.
         screen->setAge(QStringLiteral("24"));
         screen->setSex(QStringLiteral("1"));
         driver.setRoot(std::make_shared<NavigationController>(screen));
         driver.advance(0.5);
         driver.tap(QStringLiteral("verify.mobile"));
         driver.type(QStringLiteral("13912345678"));
         driver.tap(QStringLiteral("verify.code"));
         driver.type(QStringLiteral("2468"));
         driver.advance(0.5);
     }},
    {QStringLiteral("account-questions-woman-height"),
     [](ScreenDriver& driver) {
         signInMember(0);
         auto screen = std::make_shared<RegisterQuestion>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         driver.advance(0.5);
         // Calls onTapNext three times, once for each tag, without tapping.
         for (int tag : {1003, 1009, 1014}) {
             screen->onTapNext(tag);
         }
         driver.advance(0.5);
         // Resets the shared UsersManager, which signInMember filled in for this shot.
         UsersManager::share().resetState();
     }},
}};

}  // namespace
