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
    image->setUserInteractionEnabled(true);
    image->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [back = std::move(back)](platform::GestureRecognizer&) { back(); }));
    return platform::BarButtonItem::withCustomView(image);
}

void applyOnAppear(platform::ViewController& screen) {
    AppManager::share().setNavigationBarColorTranslucent(screen.navigationController());
    FrameNotices::keepAway();
}

}  // namespace QuestionsLook
