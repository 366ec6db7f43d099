/*
 * Shows the placeholder at once; an address that resolves to nothing cancels the target's load,
 * otherwise the loaded image, when not null, replaces the placeholder.
 */
#include "UIExtensions/ImageCache/WebImageView.h"

#include "Network/Util.h"

void WebImageView::setImageWithURL(const QString& url, const platform::Image& placeholder,
                                   const ImageLoader::Options& options) {
    url_ = url;
    setImage(placeholder);
    const QString address = Util::getImagePath(url);
    if (address.isEmpty()) {
        target_.cancel();
        return;
    }
    target_.load(address, options, [this](ImageLoader::Result result) {
        if (!result.image.isNull()) {
            setImage(result.image);
        }
    });
}
