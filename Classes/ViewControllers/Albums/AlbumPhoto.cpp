/*
 * Builds album photos from an address or an in-memory picture and loads the remote picture on
 * demand. loadUnderlyingImageAndNotify resolves the address and starts the loader with callbacks
 * guarded by lifetime_. Progress is forwarded clamped to 0..1, and the result goes to finish,
 * which queues the store-and-announce step on the main queue. cancelAnyLoading cancels the target
 * and resets lifetime_, so pending callbacks, including an already queued finish, do not run.
 */
#include "ViewControllers/Albums/AlbumPhoto.h"

#include <QVariantMap>

#include <algorithm>

#include "Network/Util.h"
#include "Platform/Core/NotificationCenter.h"

std::shared_ptr<AlbumPhoto> AlbumPhoto::withURL(const QString& url, const QString& caption) {
    auto photo = std::shared_ptr<AlbumPhoto>(new AlbumPhoto());
    photo->url_ = url;
    photo->caption_ = caption;
    return photo;
}

std::shared_ptr<AlbumPhoto> AlbumPhoto::withImage(const platform::Image& image,
                                                  const QString& caption) {
    auto photo = std::shared_ptr<AlbumPhoto>(new AlbumPhoto());
    photo->image_ = image;
    photo->caption_ = caption;
    return photo;
}

void AlbumPhoto::loadUnderlyingImageAndNotify() {
    // A running load or a present picture returns at once, so repeated calls are no-ops and a
    // photo built withImage never loads.
    if (loading_ || !image_.isNull()) {
        return;
    }
    loading_ = true;
    // Photos come as full addresses or as paths on the service's host.
    const QString address = Util::getImagePath(url_);
    // An unresolvable address still goes through finish, so observers get exactly one end
    // notification, with a null picture, and loading_ is cleared.
    if (address.isEmpty()) {
        finish(platform::Image());
        return;
    }
    target_.load(
        address, ImageLoader::Options{},
        platform::guarded(lifetime_.token(),
                          [this](const ImageLoader::Result& result) { finish(result.image); }),
        platform::guarded(lifetime_.token(), [this](double fraction) {
            platform::NotificationCenter::defaultCenter().post(
                QLatin1String(kProgressNotification), this,
                QVariantMap{{QStringLiteral("progress"), std::clamp(fraction, 0.0, 1.0)}});
        }));
}

void AlbumPhoto::finish(const platform::Image& image) {
    // A cached picture arrives inside load(): the end is announced on the
    // next pass either way, so callers never see it inside their own request.
    platform::MainQueue::instance().post(platform::guarded(lifetime_.token(), [this, image] {
        // loading_ is cleared only inside the queued step, so isLoading stays true until the end
        // notification is posted.
        loading_ = false;
        image_ = image;
        platform::NotificationCenter::defaultCenter().post(QLatin1String(kLoadingEndNotification),
                                                           this);
    }));
}

void AlbumPhoto::cancelAnyLoading() {
    // loading_ is cleared here directly because the queued finish that would clear it no longer
    // runs after the reset.
    target_.cancel();
    lifetime_.reset();
    loading_ = false;
}
