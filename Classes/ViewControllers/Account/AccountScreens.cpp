/*
 * Hands the storyboard registry a way to build each account screen, cell and login container by
 * name: most classes register themselves through their own static hook, and the two login
 * containers are registered here directly by class name.
 */
#include "ViewControllers/Account/AccountScreens.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Account/BirthdayPickerView.h"
#include "ViewControllers/Account/ChangePassword.h"
#include "ViewControllers/Account/Credit.h"
#include "ViewControllers/Account/Flash.h"
#include "ViewControllers/Account/ForgetPassword.h"
#include "ViewControllers/Account/HorizontalPickerViewCell.h"
#include "ViewControllers/Account/Identity.h"
#include "ViewControllers/Account/IntegrityAuth.h"
#include "ViewControllers/Account/LoginContainers.h"
#include "ViewControllers/Account/MobileAuth.h"
#include "ViewControllers/Account/ProtocolForUser.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/RegisterQuestion.h"
#include "ViewControllers/Account/RegisterStyle2.h"
#include "ViewControllers/Account/RegisterStyle3.h"
#include "ViewControllers/Account/RegisterStyle4.h"
#include "ViewControllers/Account/Splash.h"
#include "ViewControllers/Account/UserLogin.h"
#include "ViewControllers/Account/VerifyMobile.h"

namespace AccountScreens {

// The hooks differ by class (a nib, a scene, several scenes or a class), and this function only
// defers to each one; the registry can build by name only what has been registered with it.
void registerScreens() {
    Flash::registerScene();
    Register::registerScene();
    RegisterQuestion::registerScene();
    VerifyMobile::registerNib();
    ProtocolForUser::registerClass();
    Splash::registerNib();
    UserLogin::registerScenes();
    ForgetPassword::registerNib();
    ChangePassword::registerNib();
    MobileAuth::registerNib();
    Identity::registerNib();
    Credit::registerNib();
    IntegrityAuth::registerNib();
    BirthdayPickerView::registerNib();
    HorizontalPickerViewCell::registerNib();
    RegisterStyle2::registerNib();
    RegisterStyle3::registerNib();
    RegisterStyle4::registerNib();
    ButtonTableViewCell::registerNib();
    auto& registry = platform::StoryboardRegistry::shared();
    // Each factory makes a new container, held by shared_ptr, every time the registry asks for one
    // under that name.
    registry.registerScreenClass(QStringLiteral("LoginTabBarController"),
                                 [] { return std::make_shared<LoginTabBarController>(); });
    registry.registerScreenClass(QStringLiteral("LoginNavigationController"),
                                 [] { return std::make_shared<LoginNavigationController>(); });
}

}  // namespace AccountScreens
