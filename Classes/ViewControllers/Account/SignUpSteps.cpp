/*
 * Keeps the accepted member through the session's users manager, then hands the screen's
 * navigation controller to the profile questions.
 */
#include "ViewControllers/Account/SignUpSteps.h"

#include "App/AppManager.h"
#include "Platform/Screens/ViewController.h"
#include "Session/UsersManager.h"

namespace SignUpSteps {

void finish(platform::ViewController& screen, const ModeUser& member) {
    UsersManager::share().keepSignedUp(member);
    AppManager::share().transferRegisterQuestion(screen.navigationController());
}

}  // namespace SignUpSteps
