/*
 * Calls UsersManager::updateNickName on a root screen twice, once with the app's storyboard scenes
 * registered and once with an empty registry, and checks what that screen presents. The registry
 * is reset each round and again at the end, so registrations made here do not carry into other
 * tests.
 */
#include "App/AppScreens.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "SessionFixture.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

// The nickname editor comes up over the given screen, inside a navigation
// controller of its own; an editor that is not registered brings nothing up.
TEST_F(SessionTest, NickNameEditorIsPresentedInItsOwnNavigationController) {
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        platform::StoryboardRegistry::shared().reset();
        if (registered) {
            AppScreens::registerAll();
        }
        platform::ScreenDriver driver;
        auto screen = std::make_shared<platform::ViewController>();
        driver.setRoot(screen);
        // Advancing the driver lets the root screen appear before the editor is asked for, and the
        // later advance lets the presentation finish.
        driver.advance(0.1);

        UsersManager::share().updateNickName(screen.get());
        driver.advance(1.0);

        auto* presented =
            dynamic_cast<platform::NavigationController*>(screen->presentedViewController());
        if (!registered) {
            EXPECT_EQ(screen->presentedViewController(), nullptr);
            continue;
        }
        ASSERT_NE(presented, nullptr);
        EXPECT_NE(dynamic_cast<UserCenterUpdateNickName*>(presented->topViewController()), nullptr);
    }
    platform::StoryboardRegistry::shared().reset();
}
