/*
 * Registers the storyboard scenes whose first screen is built in code: the main tab frame with
 * five tabs, and two single-tab stacks. Each tab is a navigation controller of the given type,
 * rooted at a scene taken from the registry and given a title and a bundle image.
 */
#include "App/MainTabBarController.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/StoryboardRegistry.h"

using platform::StoryboardRegistry;
using platform::ViewController;

namespace {

template <typename Nav>
ViewController::Ptr tab(const char* storyboard, const char* scene, const char* title,
                        const char* image) {
    auto root =
        StoryboardRegistry::shared().instantiate(QLatin1String(storyboard), QLatin1String(scene));
    // When the scene is not registered, the navigation controller is still built, with a null
    // root.
    auto nav = std::make_shared<Nav>(root ? root.value : nullptr);
    nav->tabBarItem().setTitle(QString::fromUtf8(title));
    nav->tabBarItem().setImage(platform::Bundle::image(QLatin1String(image)));
    return nav;
}

}  // namespace

namespace MainFrameScenes {

void registerScenes() {
    StoryboardRegistry& registry = StoryboardRegistry::shared();
    registry.registerInitialScene(QStringLiteral("YFMain"), [] {
        auto frame = std::make_shared<MainTabBarController>();
        // This order fixes the tab indices; MainTabBarController sends new-chat notices to index
        // 2, the Messages tab.
        frame->setViewControllers({
            tab<FateNavController>("YFMain", "Fate", "缘分", "tab1"),
            tab<SearchNavController>("YFMain", "Search", "搜索", "tab2"),
            tab<MessagesNavController>("YFMain", "Messages", "消息", "tab3"),
            tab<NearbyNavController>("YFMain", "Nearby", "附近", "tab4"),
            tab<UserCenterNavController>("YFMain", "UserCenter", "我", "tab5"),
        });
        return frame;
    });
    registry.registerInitialScene(QStringLiteral("PhotoStack1"), [] {
        return tab<PhotoStackNavController>("PhotoStack1", "PhotoStack", "精选", "tab1");
    });
    registry.registerInitialScene(QStringLiteral("NearByIIII"), [] {
        return tab<NearByIIIINavController>("NearByIIII", "NearByIIII", "附近", "tab4");
    });
}

}  // namespace MainFrameScenes
