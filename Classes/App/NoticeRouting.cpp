#include "App/NoticeRouting.h"

#include <QUrl>

#include "App/AppManager.h"
#include "Core/Log.h"
#include "Models/ModeMessageUser.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Session/UsersManager.h"

namespace {

NoticeRouting::Host& installed() {
    static NoticeRouting::Host host;
    return host;
}

bool push(platform::NavigationController* navigation, const QString& name) {
    if (!navigation) {
        qCWarning(lcApp).noquote() << "no navigation controller for" << name;
        return false;
    }
    auto screen = platform::StoryboardRegistry::shared().loadScreenNib(name);
    if (!screen) {
        return false;
    }
    navigation->pushViewController(screen.value, true);
    return true;
}

}  // namespace

void NoticeRouting::install(Host host) {
    installed() = std::move(host);
}

bool NoticeRouting::isLogined() {
    return AppManager::share().isLogined();
}

void NoticeRouting::setMessagesBadge(quint64 count) {
    if (installed().setMessagesBadge) {
        installed().setMessagesBadge(count);
    }
}

void NoticeRouting::setTopWebViewVisible() {
    if (installed().setTopWebViewVisible) {
        installed().setTopWebViewVisible();
    }
}

platform::NavigationController* NoticeRouting::selectedNavigationController() {
    const auto& selected = installed().selectedNavigationController;
    return selected ? selected() : nullptr;
}

bool NoticeRouting::openProfile(platform::NavigationController* navigation,
                                const ModeSearchItem& item) {
    UsersManager::share().setSearchItem(item);
    return push(navigation, QString::fromLatin1(kProfileNib));
}

bool NoticeRouting::openConversation(platform::NavigationController* navigation,
                                     const ModeMessageUser& partner) {
    UsersManager::share().set_userChatter(partner);
    const bool assistant = partner.uid.toLongLong() == 0;
    return push(navigation, QString::fromLatin1(assistant ? kAssistantNib : kConversationScreen));
}

bool NoticeRouting::openWeb(platform::NavigationController* navigation, const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!navigation || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcApp) << "not a web page; nothing opened";
        return false;
    }
    auto browser = std::make_shared<platform::WebBrowserViewController>(url);
    navigation->presentViewController(std::make_shared<platform::NavigationController>(browser),
                                      true);
    return true;
}
