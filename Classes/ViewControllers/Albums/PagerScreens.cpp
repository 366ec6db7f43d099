/*
 * Registers the album photo pager screen through AlbumPhotoPager::registerScreen.
 */
#include "ViewControllers/Albums/PagerScreens.h"

#include "ViewControllers/Albums/AlbumPhotoPager.h"

namespace PagerScreens {

void registerPagerScreens() {
    AlbumPhotoPager::registerScreen();
}

}  // namespace PagerScreens
