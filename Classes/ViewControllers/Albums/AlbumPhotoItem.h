#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Platform/Screens/GalleryPresenter.h"

struct ModeAlbumPhoto;

// One entry of an album gallery: a gallery item with the review state of
// its album photo, or the own album's add tile (isMaster), which comes
// first in the own album's gallery.
struct AlbumPhotoItem : platform::GalleryItem {
    static inline const QString kUnderReviewCaption = QStringLiteral("正在审核中");
    static inline const QString kAddTileCaption = QStringLiteral("点击添加照片   ");

    int image_auth = -1;
    bool isMaster = false;

    static std::shared_ptr<AlbumPhotoItem> itemWithImage(const platform::Image& image);
    static std::shared_ptr<AlbumPhotoItem> itemWithURL(const QString& url, Type type);
    static std::shared_ptr<AlbumPhotoItem> itemWithURL(const QString& url,
                                                       const QString& thumbnailURL);

    // The add tile of the own album.
    static std::shared_ptr<AlbumPhotoItem> addTile();
    // One picture entry per photo from its large address, in list order,
    // with the review state; under review captioned when `captions` is set.
    static QList<platform::GalleryItemPtr> fromAlbumPhotos(const QList<ModeAlbumPhoto>& photos,
                                                           bool captions);
    static bool isAddTile(const platform::GalleryItemPtr& item);
};
