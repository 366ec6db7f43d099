/*
 * Shows the placeholder, then loads the completed address through target_.
 */
#include "UIExtensions/UIView/URLImageView.h"

#include "Network/Util.h"

void URLImageView::setImageURL(const QString& address, const platform::Image& placeholder) {
    setImage(placeholder);
    url_ = address.isEmpty() ? QString() : Util::getImagePath(address);
    // An empty result, whether from an empty address or from getImagePath, cancels any earlier
    // load instead of starting one.
    if (url_.isEmpty()) {
        target_.cancel();
        return;
    }
    target_.load(url_, ImageLoader::Options{}, [this](ImageLoader::Result result) {
        if (!result.image.isNull()) {
            setImage(result.image);
        }
    });
}
