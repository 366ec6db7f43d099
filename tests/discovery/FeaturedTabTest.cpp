// Tab 0 of the tab frame: the featured cards from the storyboard
// "PhotoStack1".
#include "App/MainTabBarController.h"
#include "CardsFixture.h"
#include "ViewControllers/Discovery/PhotoStack.h"

namespace {

using FeaturedTabTest = DiscoveryTest;

// The registry can only build the storyboard's initial scene once the scenes are registered. That
// scene must be the tab's navigation controller, and its first child must be the card stack.
TEST_F(FeaturedTabTest, theInitialSceneOfPhotoStack1IsTheCardStackInItsTab) {
    MainFrameScenes::registerScenes();
    auto loaded =
        platform::StoryboardRegistry::shared().instantiateInitial(QStringLiteral("PhotoStack1"));
    ASSERT_TRUE(loaded);
    auto* tab = dynamic_cast<PhotoStackNavController*>(loaded.value.get());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->tabBarItem().title(), QStringLiteral("精选"));
    ASSERT_FALSE(tab->viewControllers().empty());
    auto* stack = dynamic_cast<PhotoStack*>(tab->viewControllers().front().get());
    ASSERT_NE(stack, nullptr);
    // The stack loads its cards only after the driver starts a 320 by 568 window on the loaded
    // scene. The settle then waits until ten cards are dealt. The shared stack must be this same
    // instance.
    driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
    ASSERT_TRUE(driver->start(&delegate, loaded.value));
    ASSERT_TRUE(settle([&] { return stack->photos().size() == 10; }));
    EXPECT_EQ(PhotoStack::share().get(), stack);
    EXPECT_EQ(stack->title(), QStringLiteral("精选"));
}

}  // namespace
