/*
 * Factory helpers that build AlbumPhotoItem gallery entries from a picture, an address or a list
 * of album photos, plus the own album's add tile. The URL helpers share one builder that fills
 * both addresses, and fromAlbumPhotos copies each photo's review state onto its item. isAddTile
 * recognises the add tile among generic gallery items.
 */
#include "ViewControllers/Albums/AlbumPhotoItem.h"

#include "Models/Profiles/ModeAlbumPhoto.h"

std::shared_ptr<AlbumPhotoItem> AlbumPhotoItem::itemWithImage(const platform::Image& image) {
    auto item = std::make_shared<AlbumPhotoItem>();
    item->image = image;
    item->galleryType = Type::Image;
    return item;
}

std::shared_ptr<AlbumPhotoItem> AlbumPhotoItem::itemWithURL(const QString& url, Type type) {
    auto item = std::make_shared<AlbumPhotoItem>();
    item->URLString = url;
    // The thumbnail defaults to the full address; the two-address overload overwrites it
    // afterwards.
    item->thumbnailURL = url;
    item->galleryType = type;
    return item;
}

std::shared_ptr<AlbumPhotoItem> AlbumPhotoItem::itemWithURL(const QString& url,
                                                            const QString& thumbnailURL) {
    auto item = itemWithURL(url, Type::Image);
    item->thumbnailURL = thumbnailURL;
    return item;
}

std::shared_ptr<AlbumPhotoItem> AlbumPhotoItem::addTile() {
    auto item = itemWithImage(platform::Image::named(QStringLiteral("_addphoto2.png")));
    // isMaster is the marker that isAddTile checks.
    item->isMaster = true;
    item->descriptionString = kAddTileCaption;
    return item;
}

QList<platform::GalleryItemPtr> AlbumPhotoItem::fromAlbumPhotos(const QList<ModeAlbumPhoto>& photos,
                                                                bool captions) {
    QList<platform::GalleryItemPtr> items;
    for (const ModeAlbumPhoto& photo : photos) {
        auto item = itemWithURL(photo.big, Type::Image);
        item->image_auth = photo.image_auth;
        // Only the under-review state gets a caption, and only when captions is set; every other
        // state leaves the description empty.
        if (captions && photo.image_auth == ModeAlbumPhoto::kUnderReview) {
            item->descriptionString = kUnderReviewCaption;
        }
        items.append(item);
    }
    return items;
}

bool AlbumPhotoItem::isAddTile(const platform::GalleryItemPtr& item) {
    // The dynamic_cast makes plain gallery items and a null pointer report false.
    const auto* album = dynamic_cast<const AlbumPhotoItem*>(item.get());
    return album && album->isMaster;
}
