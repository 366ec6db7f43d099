#include "ViewControllers/Account/AccountScreens.h"

#include "ViewControllers/Account/Flash.h"
#include "ViewControllers/Account/ProtocolForUser.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/RegisterQuestion.h"
#include "ViewControllers/Account/VerifyMobile.h"

namespace AccountScreens {

void registerScreens() {
    Flash::registerScene();
    Register::registerScene();
    RegisterQuestion::registerScene();
    VerifyMobile::registerNib();
    ProtocolForUser::registerClass();
}

}  // namespace AccountScreens
