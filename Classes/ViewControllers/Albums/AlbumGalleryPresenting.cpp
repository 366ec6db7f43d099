#include "ViewControllers/Albums/AlbumGalleryPresenting.h"

#include "Models/Profiles/ModeAlbum.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumOverviewController.h"
#include "ViewControllers/Albums/AlbumPhotoItem.h"

namespace AlbumGalleryPresenting {

std::shared_ptr<platform::GalleryPresenter> makePresenter(platform::GalleryPresenter::Style style) {
    return std::make_shared<platform::GalleryPresenter>(
        style, std::make_shared<AlbumOverviewController>());
}

void getUserAlbum(const std::shared_ptr<platform::GalleryPresenter>& gallery,
                  platform::ViewController& screen, bool isMaster) {
    if (!gallery) {
        return;
    }
    gallery->setGalleryItems(nullptr);
    platform::ViewController* overview =
        gallery->viewControllers().empty() ? nullptr : gallery->viewControllers().front().get();
    platform::View* cover = overview ? overview->view().get() : nullptr;
    // The overlay lives until the answer comes (or is dropped with it).
    std::shared_ptr<ProgressOverlay> hud = cover ? ProgressOverlay::showOn(cover, true) : nullptr;
    const std::weak_ptr<platform::GalleryPresenter> weakGallery = gallery;
    const std::weak_ptr<platform::ViewController> weakOverview =
        overview ? overview->weak_from_this() : std::weak_ptr<platform::ViewController>();
    Parameters parameters;
    HttpClientUtil::getAlbum(
        parameters, platform::boundTo(&screen, [&screen, weakGallery, weakOverview, isMaster, hud](
                                                   const std::optional<ModeAlbum>& album,
                                                   const std::optional<ApiError>& error) {
            auto presenter = weakGallery.lock();
            if (weakOverview.lock() && hud) {
                hud->hide(true);
            }
            if (!presenter) {
                return;
            }
            auto items = std::make_shared<QList<platform::GalleryItemPtr>>();
            if (isMaster) {
                items->append(AlbumPhotoItem::addTile());
            }
            if (error || !album) {
                Show::showNotification(&screen, QStringLiteral("网络连接错误"));
            } else {
                items->append(AlbumPhotoItem::fromAlbumPhotos(album->albums, true));
            }
            presenter->setGalleryItems(items);
            presenter->reloadData();
        }));
    gallery->presentFrom(screen, true);
}

}  // namespace AlbumGalleryPresenting
