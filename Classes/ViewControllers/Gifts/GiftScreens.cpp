/*
 * Registers, in one call, the nib factories of the gift shop, its grid cell, the giving show, the
 * give popup, and the "my gifts" list and its row, so the storyboard registry can build each of
 * them by name.
 */
#include "ViewControllers/Gifts/GiftScreens.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"
#include "ViewControllers/Gifts/GiftCell.h"
#include "ViewControllers/Gifts/GiftGivingView.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"
#include "ViewControllers/Gifts/MyGiftListCell.h"
#include "ViewControllers/Gifts/MyGiftListViewController.h"

namespace GiftScreens {

void registerScreens() {
    GiftShopViewController::registerNib();
    GiftCell::registerNib();
    GiftGivingView::registerNib();
    Custom2ViewController::registerNib();
    MyGiftListViewController::registerNib();
    MyGiftListCell::registerNib();
}

}  // namespace GiftScreens
