#include "ViewControllers/Account/SignUpSteps.h"

#include "App/AppManager.h"
#include "Platform/Screens/ViewController.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"

namespace SignUpSteps {

void finish(platform::ViewController& screen, const ModeUser& member) {
    LocationManager::share().initMap();
    UsersManager& users = UsersManager::share();
    users.setUserOwner(member);
    SLStoreUtil::createUser(member);
    SLStoreUtil::createLoginedUser(member);
    users.getWelcomePk();
    users.setQuestionList(member.questions);
    AppManager::share().transferRegisterQuestion(screen.navigationController());
}

}  // namespace SignUpSteps
