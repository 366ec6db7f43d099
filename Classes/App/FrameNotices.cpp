/*
 * Clears the tab frame's notices in one call: it hides and suppresses the top banner through the
 * app delegate, closes the bottom card, and turns off later bottom cards through AppManager.
 */
#include "App/FrameNotices.h"

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"

namespace FrameNotices {

void keepAway() {
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    AppManager::share().setIsShowBottomView(false);
}

}  // namespace FrameNotices
