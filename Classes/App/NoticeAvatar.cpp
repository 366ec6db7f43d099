#include "App/NoticeAvatar.h"

#include <QHash>

#include "Network/ApiSessionClient.h"
#include "Network/Util.h"
#include "Platform/Views/ImageView.h"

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
    lastAsked().insert(view.get(), url);
    if (url.isEmpty()) {
        return;
    }
    std::weak_ptr<platform::ImageView> weak = view;
    const platform::ImageView* key = view.get();
    ApiSessionClient::sharedClient().download(
        url, [weak, key, url](QByteArray body, int, std::optional<ApiError> error) {
            auto target = weak.lock();
            if (!target) {
                lastAsked().remove(key);
                return;
            }
            if (error || lastAsked().value(key) != url) {
                return;
            }
            const platform::Image picture = platform::Image::fromData(body, 2.0);
            if (!picture.isNull()) {
                target->setImage(picture);
            }
        });
}
