#include "App/AppScreens.h"

#include "Session/SessionUi.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

namespace AppScreens {

void wireSession() {
    SessionUi::install({.showNotification = &Show::showNotification, .tabFrame = {}});
}

void registerAll() {
    wireSession();
    UserCenterUpdateNickName::registerNib();
}

}  // namespace AppScreens
