// The album pager on a member's photos (with the bar still up, and a
// double-tapped photo zoomed in) and the own album's grid with its add tile.
#include "Shots.h"

#include "App/AppManager.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"

using namespace platform;

namespace {

// Three photos, so valid pager indices are 0 to 2. Each pairs an image path with a caption.
QList<PagerPhoto> memberPhotos() {
    return {{QStringLiteral("/avatars/2.png"), QStringLiteral("头像")},
            {QStringLiteral("/avatars/3.png"), QStringLiteral("相册")},
            {QStringLiteral("/avatars/4.png"), QStringLiteral("相册")}};
}

// An empty root screen inside a navigation stack, given 0.2 seconds to appear before the browser
// is opened over it.
std::shared_ptr<NavigationController> stack(ScreenDriver& driver) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    driver.setRoot(nav);
    letTimePass(driver, 0.2);
    return nav;
}

// The index picks which photo the pager opens on. The settle time then lets the browser's
// transition finish.
void pager(ScreenDriver& driver, quint64 index, double settle) {
    auto nav = stack(driver);
    AppManager::share().transferPhotoBrowser(nav.get(), memberPhotos(), index, true, false);
    letTimePass(driver, settle);
}

const ShotRegistrar kShots{{
    {QStringLiteral("pager-photo"), [](ScreenDriver& driver) { pager(driver, 1, 1.5); }},
    {QStringLiteral("pager-zoomed"),
     [](ScreenDriver& driver) {
         pager(driver, 0, 1.5);
         // A tap with count 2 at the centre of the root view double-taps the open photo to zoom
         // it. One second lets the zoom finish.
         TouchDriver touch(driver.keyWindow().window());
         const QSizeF size = driver.keyWindow().window().rootView()->bounds().size();
         touch.tap(QPointF(size.width() / 2, size.height() / 2), 2);
         letTimePass(driver, 1);
     }},
    {QStringLiteral("pager-own-album-grid"),
     [](ScreenDriver& driver) {
         auto nav = stack(driver);
         // An empty list opens the album browser on the own album.
         AppManager::share().transferAlbumBrowser(nav.get(), {});
         letTimePass(driver, 2);
     }},
}};

}  // namespace
