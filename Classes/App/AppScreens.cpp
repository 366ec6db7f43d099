#include "App/AppScreens.h"

#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

namespace AppScreens {

void registerAll() {
    UserCenterUpdateNickName::registerNib();
}

}  // namespace AppScreens
