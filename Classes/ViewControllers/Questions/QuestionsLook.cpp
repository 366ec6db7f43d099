/*
 * Gives the question screens a shared back item and a shared on-appear look.
 */
#include "ViewControllers/Questions/QuestionsLook.h"

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"

namespace QuestionsLook {

std::shared_ptr<platform::BarButtonItem> backItem(std::function<void()> back) {
    auto image = platform::View::make<platform::ImageView>(QRectF(0, 0, 18, 16));
    image->setImage(platform::Image::named(QStringLiteral("backbtn")));
    // The image view must accept user interaction, or the tap recognizer below never fires.
    image->setUserInteractionEnabled(true);
    auto item = platform::BarButtonItem::withCustomView(image);
    // The item's action is what the tap does, so that the edge swipe does it too.
    item->setAction(std::move(back));
    image->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [weakItem = std::weak_ptr<platform::BarButtonItem>(item)](platform::GestureRecognizer&) {
            if (auto shown = weakItem.lock()) {
                shown->trigger();
            }
        }));
    return item;
}

void applyOnAppear(platform::ViewController& screen) {
    // Makes the navigation bar translucent and keeps the tab frame's notices away each time a
    // question screen appears.
    AppManager::share().setNavigationBarColorTranslucent(screen.navigationController());
    FrameNotices::keepAway();
}

}  // namespace QuestionsLook
