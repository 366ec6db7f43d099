/*
 * Maps the AlbumViewController class name to a factory, so the storyboard registry makes a fresh
 * instance on each request.
 */
#include "ViewControllers/Albums/AlbumScreens.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Albums/AlbumViewController.h"

namespace AlbumScreens {

void registerAlbumScreens() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(AlbumViewController::kClassName),
        [] { return std::make_shared<AlbumViewController>(); });
}

}  // namespace AlbumScreens
