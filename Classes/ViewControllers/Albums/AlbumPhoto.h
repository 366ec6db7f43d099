#pragma once

#include <QString>

#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Image.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

// One photo of the album pager: a remote picture (loaded through the app's
// image loader) or a picture held in memory, with an optional caption.
//
// Loading posts, on the default notification centre with the photo itself as
// the sender: kProgressNotification (userInfo "progress", 0 to 1) while the
// bytes arrive, and kLoadingEndNotification once, on a later pass of the main
// queue, with the picture present on success and absent on failure. A photo
// without an address ends without a picture. Cancelling drops the pending
// load and its notifications. Main thread only; shared by the pages and the
// grid tiles that show it.
class AlbumPhoto {
  public:
    static constexpr const char* kProgressNotification = "AlbumPhotoProgressNotification";
    static constexpr const char* kLoadingEndNotification = "AlbumPhotoLoadingEndNotification";

    static std::shared_ptr<AlbumPhoto> withURL(const QString& url, const QString& caption = {});
    static std::shared_ptr<AlbumPhoto> withImage(const platform::Image& image,
                                                 const QString& caption = {});

    QString url() const { return url_; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    // The loaded picture (null until loaded).
    const platform::Image& underlyingImage() const { return image_; }
    bool isLoading() const { return loading_; }

    // Starts a load unless the picture is present or a load is running.
    void loadUnderlyingImageAndNotify();
    void cancelAnyLoading();

  private:
    AlbumPhoto() = default;
    void finish(const platform::Image& image);

    QString url_;
    QString caption_;
    platform::Image image_;
    bool loading_ = false;
    ImageLoadTarget target_;
    platform::Lifetime lifetime_;
};

using AlbumPhotoPtr = std::shared_ptr<AlbumPhoto>;
