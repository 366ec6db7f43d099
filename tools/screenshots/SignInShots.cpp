// The sign-in screens in their states: the saved-account chooser over the
// sign-in form, the password box of the account screen for a signed-in
// member, a refused reset request, and the binding while its code button
// counts down.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "ViewControllers/Account/ChangePassword.h"
#include "ViewControllers/Account/ForgetPassword.h"
#include "ViewControllers/Account/MobileAuth.h"
#include "ViewControllers/Account/UserLogin.h"

using namespace platform;

namespace {

ModeUser demoMember(const char* uid) {
    ModeUser member;
    member.uid = QLatin1String(uid);
    member.login_name = member.uid;
    member.sid = QStringLiteral("demo-session");
    member.password = QStringLiteral("demo-pass-31");
    return member;
}

// Clock time in small steps with real time between them, so that the
// stand-in service's answers arrive.
void show(ScreenDriver& driver, const std::shared_ptr<ViewController>& screen) {
    driver.setRoot(std::make_shared<NavigationController>(screen));
    driver.advance(0.5);
}

const ShotRegistrar kShots{{
    {QStringLiteral("account-signin-chooser"),
     [](ScreenDriver& driver) {
         SLStoreUtil::executeUpdate(QStringLiteral("delete from t_Users"), QVariantList{});
         SLStoreUtil::createUser(demoMember("880001"));
         SLStoreUtil::createUser(demoMember("880002"));
         auto screen = std::make_shared<UserLogin>();
         show(driver, screen);
         driver.tap(QStringLiteral("login.users"));
         driver.advance(1.0);
         screen->didSelectRowValue(QStringLiteral("880002"), 1, 0);
         driver.advance(0.5);
     }},
    {QStringLiteral("account-change-password-box"),
     [](ScreenDriver& driver) {
         UsersManager::share().setUserOwner(demoMember("880001"));
         auto screen = std::make_shared<ChangePassword>();
         show(driver, screen);
         driver.tap(QStringLiteral("password.line"));
         driver.advance(0.5);
         UsersManager::share().resetState();
     }},
    {QStringLiteral("account-forget-password-refused"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<ForgetPassword>();
         show(driver, screen);
         driver.tap(QStringLiteral("forget.mobile"));
         driver.type(QStringLiteral("13912345678"));
         driver.tap(QStringLiteral("forget.request"));
         letTimePass(driver, 2.0);
     }},
    {QStringLiteral("account-mobile-auth-counting"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<MobileAuth>();
         show(driver, screen);
         driver.tap(QStringLiteral("mobileAuth.mobile"));
         driver.type(QStringLiteral("13800138000"));
         screen->view()->endEditing();
         driver.tap(QStringLiteral("mobileAuth.request"));
         letTimePass(driver, 6.0);
     }},
}};

}  // namespace
