/*
 * Builds album gallery presenters and fills them with the member's album. getUserAlbum clears the
 * gallery and presents it at once. It starts a read on the overview's album under a progress
 * overlay and, when the list arrives, builds the gallery items: the add tile first for the owner,
 * then the photos. Both the success and failure answers go back through the overview's album with
 * the read they belong to, and the items are filled from the block handed to it.
 */
#include "ViewControllers/Albums/AlbumGalleryPresenting.h"

#include "Core/Log.h"
#include "Models/Profiles/ModeAlbum.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Albums/AlbumOverviewController.h"
#include "ViewControllers/Albums/AlbumPhotoItem.h"

namespace AlbumGalleryPresenting {

// The overview controller is created here as the root page, which getUserAlbum later finds through
// viewControllers().front().
std::shared_ptr<platform::GalleryPresenter> makePresenter(platform::GalleryPresenter::Style style) {
    return std::make_shared<platform::GalleryPresenter>(
        style, std::make_shared<AlbumOverviewController>());
}

void getUserAlbum(const std::shared_ptr<platform::GalleryPresenter>& gallery,
                  platform::ViewController& screen, bool isMaster) {
    if (!gallery) {
        return;
    }
    // Clearing the items first keeps the previous album from showing while the new list is on its
    // way.
    gallery->setGalleryItems(nullptr);
    platform::ViewController* root =
        gallery->viewControllers().empty() ? nullptr : gallery->viewControllers().front().get();
    // The overview orders the gallery's copy of the album.
    auto* overview = dynamic_cast<AlbumOverviewController*>(root);
    if (!overview) {
        qCWarning(lcUi) << "album gallery: no overview to fill";
        gallery->presentFrom(screen, true);
        return;
    }
    // The overlay lives until the answer comes (or is dropped with it).
    std::shared_ptr<ProgressOverlay> hud = ProgressOverlay::showOn(overview->view().get(), true);
    const std::weak_ptr<platform::GalleryPresenter> weakGallery = gallery;
    // Weak references keep the request from holding the gallery or the overview alive. The answer
    // checks both before doing anything.
    const std::weak_ptr<platform::ViewController> weakOverview = overview->weak_from_this();
    Parameters parameters;
    // The read token is captured and handed back in the answer, so the album can match the answer
    // to the read it started.
    const auto read = overview->album().read();
    HttpClientUtil::getAlbum(
        read, parameters,
        platform::boundTo(&screen, [&screen, weakGallery, weakOverview, isMaster, hud, read](
                                       const std::optional<ModeAlbum>& album,
                                       const std::optional<ApiError>& error) {
            auto presenter = weakGallery.lock();
            auto shown = std::static_pointer_cast<AlbumOverviewController>(weakOverview.lock());
            // Without the overview there is no album to take the answer, so even the overlay is
            // left alone.
            if (!shown) {
                return;  // the album's order went with the overview
            }
            if (hud) {
                hud->hide(true);
            }
            // With the presenter gone the fill does nothing. For example, the owner with three
            // photos gets four items: the add tile, then the three photos.
            const auto fill = [presenter, isMaster](const QList<ModeAlbumPhoto>* photos) {
                if (!presenter) {
                    return;
                }
                auto items = std::make_shared<QList<platform::GalleryItemPtr>>();
                if (isMaster) {
                    items->append(AlbumPhotoItem::addTile());
                }
                if (photos) {
                    items->append(AlbumPhotoItem::fromAlbumPhotos(*photos, true));
                }
                presenter->setGalleryItems(items);
                presenter->reloadData();
            };
            // Missing data without an error is treated like a transport failure. The notice shows
            // and the fill runs with no photos, which leaves the add tile alone or nothing.
            if (error || !album) {
                shown->album().readFailed(read, [&screen, fill] {
                    Show::showNotification(&screen, QStringLiteral("网络连接错误"));
                    fill(nullptr);
                });
                return;
            }
            shown->album().readAccepted(
                read, album->albums,
                [fill](const QList<ModeAlbumPhoto>& photos) { fill(&photos); });
        }));
    // Presenting happens before the answer, so the gallery first appears empty under the overlay.
    gallery->presentFrom(screen, true);
}

}  // namespace AlbumGalleryPresenting
