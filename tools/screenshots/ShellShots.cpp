// The application shell's own pages: the push settings the router opens from
// the settings menu.
#include "Shots.h"

#include "App/AppManager.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Session/UsersManager.h"

using namespace platform;

namespace {

const ShotRegistrar kShellShots{{
    {QStringLiteral("shell-push-settings"),
     [](ScreenDriver& driver) {
         auto settings = std::make_shared<ViewController>();
         settings->setTitle(QStringLiteral("设置"));
         auto nav = std::make_shared<NavigationController>(settings);
         // The translucent bar style is applied before the stack becomes the root.
         AppManager::share().setNavigationBarColorTranslucent(nav.get());
         driver.setRoot(nav);
         ModeUser member;
         member.uid = QStringLiteral("10001");
         member.sid = QStringLiteral("demo-session");
         // A member with a session is set only while transferAvoidDisturb acts from the settings
         // screen; resetState afterwards keeps later shots from inheriting it.
         UsersManager::share().setUserOwner(member);
         AppManager::share().transferAvoidDisturb(settings.get());
         UsersManager::share().resetState();
     }},
}};

}  // namespace
