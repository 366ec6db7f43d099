// The member's own centre: tab 4 of the tab frame, the settings menu, the
// privacy, do-not-disturb and about screens, and the visitors and followers
// lists, each in a navigation stack over the demo data.
#include "Shots.h"

#include "App/MainTabBarController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"

using namespace platform;

namespace {

void signIn() {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("demo-session-880001");
    member.avatar = QStringLiteral("/avatars/3.png");
    member.avatar_auth = 1;
    UsersManager::share().setUserOwner(member);
    UsersManager::share().setCanLoccation(true);
    UsersManager::share().setWillPush(false);
}

// The screen registered under `name` (a class or a nib) on a navigation stack.
void showNamed(ScreenDriver& driver, const char* name, bool nib) {
    signIn();
    StoryboardRegistry& registry = StoryboardRegistry::shared();
    auto screen = nib ? registry.loadScreenNib(QLatin1String(name)).value
                      : registry.makeScreen(QLatin1String(name)).value;
    driver.setRoot(screen ? std::make_shared<NavigationController>(screen) : nullptr);
}

const ShotRegistrar kTab5Shots{{
    {QStringLiteral("usercenter-tab"),
     [](ScreenDriver& driver) {
         signIn();
         auto frame = StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain"));
         driver.setRoot(frame.value);
         if (auto* tabs = dynamic_cast<MainTabBarController*>(frame.value.get())) {
             tabs->setSelectedIndex(4);
         }
     }},
    {QStringLiteral("usercenter-settings"),
     [](ScreenDriver& driver) {
         signIn();
         auto screen = StoryboardRegistry::shared()
                           .instantiate(QStringLiteral("YFMain"), QStringLiteral("UserSetting"))
                           .value;
         driver.setRoot(screen ? std::make_shared<NavigationController>(screen) : nullptr);
     }},
    {QStringLiteral("usercenter-privacy"),
     [](ScreenDriver& driver) { showNamed(driver, "SettingViewController", false); }},
    {QStringLiteral("usercenter-disturb"),
     [](ScreenDriver& driver) { showNamed(driver, "Disturb", false); }},
    {QStringLiteral("usercenter-about"),
     [](ScreenDriver& driver) { showNamed(driver, "About", true); }},
    {QStringLiteral("usercenter-visitors"),
     [](ScreenDriver& driver) { showNamed(driver, "UserCenterVisit", true); }},
    {QStringLiteral("usercenter-followers"),
     [](ScreenDriver& driver) { showNamed(driver, "FollowersMe", true); }},
}};

}  // namespace
