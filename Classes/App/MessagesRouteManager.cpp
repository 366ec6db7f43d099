#include "App/MessagesRouteManager.h"

#include <QUrl>

#include "App/AppManager.h"
#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "UIExtensions/Show.h"

using platform::ViewController;

namespace {

// Both avatar codes share the same sub-code sets below, so "100100/100101" and "100200/100101"
// take the same route.
const QString kAvatarCodes[] = {QStringLiteral("100100"), QStringLiteral("100200")};
const QString kAvatarChangeSubCodes[] = {QStringLiteral("100101"), QStringLiteral("100102"),
                                         QStringLiteral("100103")};
const QString kAvatarFailSubCode = QStringLiteral("100104");
const QString kEditProfileCode = QStringLiteral("100300");
const QString kVerifyMobileCode = QStringLiteral("100700");

// std::begin/std::end let the same helper search the plain arrays above.
template <typename List>
bool contains(const List& list, const QString& text) {
    return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

}  // namespace

MessagesRouteManager& MessagesRouteManager::share() {
    // The instance is allocated once and never deleted, so the delegate pointer handed to camera_
    // in the constructor stays valid for the process.
    static MessagesRouteManager* router = new MessagesRouteManager();  // lives for the process
    return *router;
}

MessagesRouteManager::MessagesRouteManager() {
    // The camera reports the cropped photo back through updateAvatarWithImage.
    camera_.setDelegate(this);
}

QStringList MessagesRouteManager::parts(const QString& link) {
    const QLatin1String scheme(kScheme);
    if (Util::isBlank(link) || !link.startsWith(scheme)) {
        return {};
    }
    QString rest = link;
    rest.remove(scheme);
    return rest.split(QLatin1Char('/'));
}

MessagesRouteManager::Route MessagesRouteManager::routeFor(const QString& link) {
    const QStringList p = parts(link);
    if (p.size() < 2) {
        return Route::None;
    }
    const QString& code = p[0];
    const QString& subCode = p[1];
    if (contains(kAvatarCodes, code)) {
        if (contains(kAvatarChangeSubCodes, subCode)) {
            return Route::AvatarChange;
        }
        // An avatar code never falls through to the other codes; an unknown sub-code under it is
        // None.
        return subCode == kAvatarFailSubCode ? Route::AvatarFail : Route::None;
    }
    if (code == kEditProfileCode) {
        return Route::EditProfile;
    }
    if (code == kVerifyMobileCode) {
        return Route::VerifyMobile;
    }
    return Route::None;
}

void MessagesRouteManager::urlRoute(ViewController* screen, const QString& link) {
    if (Util::isBlank(link)) {
        return;
    }
    // This runs before the scheme check, so any non-blank link replaces the stored screen.
    // weak_from_this() is empty for a screen not owned by a shared_ptr, and viewController() then
    // yields null.
    viewController_ = screen ? screen->weak_from_this() : std::weak_ptr<ViewController>();
    const QStringList p = parts(link);
    if (p.size() < 2) {
        return;
    }
    switch (routeFor(link)) {
        case Route::AvatarChange:
        case Route::AvatarFail:
            route100100(screen, p);
            break;
        case Route::EditProfile:
            route100300(screen, p);
            break;
        case Route::VerifyMobile:
            // The navigation controller may be null here, as it may be when the screen is null.
            AppManager::share().transferMobileAuth(screen ? screen->navigationController()
                                                          : nullptr);
            break;
        case Route::None:
            break;
    }
}

void MessagesRouteManager::route100100(ViewController* screen, const QStringList& parts) {
    if (parts.size() < 2) {
        return;
    }
    if (contains(kAvatarChangeSubCodes, parts[1])) {
        // The camera's sheet is set to show over this screen before the portrait flow starts.
        setCameraController(screen);
        camera_.userPortrait();
    } else if (parts[1] == kAvatarFailSubCode) {
        openAvatarFailPage(screen);
    }
}

void MessagesRouteManager::route100300(ViewController* screen, const QStringList& parts) {
    if (parts.size() < 2) {
        return;
    }
    // The sub-code is required by the size check but does not change where this route goes.
    AppManager::share().transferUserUpdate(screen ? screen->navigationController() : nullptr);
}

void MessagesRouteManager::setCameraController(ViewController* screen) {
    // A null screen clears the camera's controller.
    camera_.setController(screen ? screen->self() : nullptr);
}

QString MessagesRouteManager::avatarFailAddress() {
    QUrl site(AppConfig::instance().apiBaseUrl());
    // This keeps the base URL's scheme, host and port and replaces its whole path. The query and
    // fragment are cleared as well.
    site.setPath(QLatin1String(kAvatarFailPath));
    site.setQuery(QString());
    site.setFragment(QString());
    return site.toString();
}

void MessagesRouteManager::openAvatarFailPage(ViewController* screen) {
    platform::NavigationController* nav = screen ? screen->navigationController() : nullptr;
    // Without a navigation controller to push onto, the page is not opened at all.
    if (!nav) {
        return;
    }
    auto browser = std::make_shared<platform::WebBrowserViewController>(QUrl(avatarFailAddress()));
    browser->setTitle(QStringLiteral("产品中心"));
    nav->pushViewController(browser, true);
}

void MessagesRouteManager::updateAvatarWithImage(const platform::Image& image, bool /*animated*/) {
    HttpClientUtil::uploadAvatar(
        image.bitmap(), platform::boundTo(this, [this](std::optional<ModeAvatar> answer,
                                                       std::optional<ApiError> error) {
            // A failed upload or an empty answer shows nothing to the user.
            if (error || !answer) {
                return;
            }
            // The toast goes to the screen stored by the latest urlRoute, which may differ from
            // the one that started the upload. It may also be null if that screen has gone.
            Show::showNotification(viewController(), answer->error_reason);
            qCInfo(lcApp).noquote()
                << QStringLiteral("setAvatarViewStatus %1").arg(answer->avatar_auth);
        }));
}
