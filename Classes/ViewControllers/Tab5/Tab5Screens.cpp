/*
 * Registers the user centre's screens with their registries and applies the notice rule those
 * screens share each time they come on screen.
 */
#include "ViewControllers/Tab5/Tab5Screens.h"

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "ViewControllers/Tab5/About.h"
#include "ViewControllers/Tab5/Disturb.h"
#include "ViewControllers/Tab5/FollowersMe.h"
#include "ViewControllers/Tab5/SettingViewController.h"
#include "ViewControllers/Tab5/UserCenter.h"
#include "ViewControllers/Tab5/UserCenterVisit.h"
#include "ViewControllers/Tab5/UserSetting.h"

namespace Tab5Screens {

void registerScreens() {
    UserCenter::registerScene();
    UserSetting::registerScene();
    SettingViewController::registerClass();
    About::registerNib();
    Disturb::registerClass();
    UserCenterVisit::registerNib();
    FollowersMe::registerNib();
}

void quietNotices(bool allowBottomCard) {
    FrameNotices::keepAway();
    // The flag goes straight to the app manager's bottom-view switch once the top banner is sent
    // away; the user centre passes true.
    AppManager::share().setIsShowBottomView(allowBottomCard);
}

}  // namespace Tab5Screens
