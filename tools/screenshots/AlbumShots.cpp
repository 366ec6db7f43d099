// The member's own album, and the album gallery's overview and image viewer
// over the own album, against the demo data.
#include "Shots.h"

#include <QThread>

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Albums/AlbumGalleryPresenting.h"
#include "ViewControllers/Albums/AlbumOverviewController.h"

using namespace platform;

namespace {

// Sets a member with a uid and session id as the owner.
void signIn() {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("demo-session-880001");
    UsersManager::share().setUserOwner(member);
}

// The own album's gallery presented over a plain screen, filled once the
// list arrived.
std::shared_ptr<GalleryPresenter> showGallery(ScreenDriver& driver) {
    signIn();
    auto screen = std::make_shared<ViewController>();
    driver.setRoot(std::make_shared<NavigationController>(screen));
    driver.advance(0.1);
    auto gallery = AlbumGalleryPresenting::makePresenter(GalleryPresenter::Style::OverviewOnly);
    AlbumGalleryPresenting::getUserAlbum(gallery, *screen, true);
    // Polls at most 100 times, advancing 0.05 s and sleeping 5 ms each time, until the gallery
    // holds at least two items. If the list never comes, the loop ends anyway.
    for (int i = 0; i < 100 && gallery->galleryItems()->size() < 2; ++i) {
        driver.advance(0.05);
        QThread::msleep(5);
    }
    driver.advance(0.6);
    return gallery;
}

const ShotRegistrar kAlbumShots{{
    {QStringLiteral("album-my-album"),
     [](ScreenDriver& driver) {
         signIn();
         // makeScreen's value may be null. In that case the root is set to nullptr instead of a
         // navigation controller.
         auto screen =
             StoryboardRegistry::shared().makeScreen(QStringLiteral("AlbumViewController")).value;
         driver.setRoot(screen ? std::make_shared<NavigationController>(screen) : nullptr);
     }},
    {QStringLiteral("album-gallery-overview"), [](ScreenDriver& driver) { showGallery(driver); }},
    {QStringLiteral("album-gallery-viewer"),
     [](ScreenDriver& driver) {
         auto gallery = showGallery(driver);
         // The image viewer is opened only when the gallery's first controller is an
         // AlbumOverviewController.
         if (auto* overview =
                 dynamic_cast<AlbumOverviewController*>(gallery->viewControllers().front().get())) {
             // Opens row 2 of section 0, the third item.
             overview->pushToImageViewerForIndexPath(IndexPath::forRow(2, 0));
         }
         driver.advance(0.6);
     }},
}};

}  // namespace
