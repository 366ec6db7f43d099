#include "App/NoticeAvatar.h"

#include <QHash>

#include "Network/Util.h"
#include "Platform/Views/ImageView.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

namespace {

// The address each view asked for last, by view.
QHash<const platform::ImageView*, QString>& lastAsked() {
    static QHash<const platform::ImageView*, QString> asked;
    return asked;
}

}  // namespace

void NoticeAvatar::show(const std::shared_ptr<platform::ImageView>& view, const QString& address,
                        const platform::Image& placeholder) {
    if (!view) {
        return;
    }
    view->setImage(placeholder);
    const QString url = Util::getImagePath(address);
    if (url.isEmpty()) {
        lastAsked().remove(view.get());
        return;
    }
    lastAsked().insert(view.get(), url);
    std::weak_ptr<platform::ImageView> weak = view;
    const platform::ImageView* key = view.get();
    ImageLoader::load(url, ImageLoader::Options{}, [weak, key, url](ImageLoader::Result result) {
        // Only the view's last ask counts; another view may live at the
        // same address by now.
        if (lastAsked().value(key) != url) {
            return;
        }
        lastAsked().remove(key);
        auto target = weak.lock();
        if (target && !result.image.isNull()) {
            target->setImage(result.image);
        }
    });
}
