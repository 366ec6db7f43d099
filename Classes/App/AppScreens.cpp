#include "App/AppScreens.h"

#include "App/AppDelegate.h"
#include "App/MainTabBarController.h"
#include "App/TopViewCell.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"
#include "ViewControllers/Account/AccountScreens.h"
#include "ViewControllers/Gifts/GiftScreens.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"
#include "ViewControllers/Nearby/NearbyScreens.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

namespace AppScreens {

void wireSession() {
    // Requests and store keys read the member from the session from the
    // first request of a launch on, whoever touches the session first.
    UsersManager::installSources();
    SessionUi::install({.showNotification = &Show::showNotification, .tabFrame = [] {
                            return static_cast<platform::ViewController*>(
                                MainTabBarController::share());
                        }});
}

void registerAll() {
    wireSession();
    AppDelegate::install();
    MainFrameScenes::registerScenes();
    UserCenterUpdateNickName::registerNib();
    OptionsPanelView2::registerNib();
    TopViewCell::registerNib();
    UserDetailBottomView::registerNib();
    AccountScreens::registerScreens();
    GiftScreens::registerScreens();
    ChatInputToolbar::registerNibs();
    NearbyScreens::registerScreens();
    MessageCellNibs::registerNibs();
}

}  // namespace AppScreens
