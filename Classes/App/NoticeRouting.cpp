/*
 * Forwards the notices' calls either to AppManager and UsersManager or to the Host installed at
 * start-up, which is kept in one function-local static. A Host callback that was never set does
 * nothing, or yields no controller. Each open reports true only when a navigation controller was
 * given and the router returned an empty result.
 */
#include "App/NoticeRouting.h"

#include "App/AppManager.h"
#include "Core/Log.h"
#include "Models/ModeMessageUser.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Session/UsersManager.h"

namespace {

// Made on first use, so the calls below are harmless before install() runs.
NoticeRouting::Host& installed() {
    static NoticeRouting::Host host;
    return host;
}

bool opened(const AppManager::Result& result, platform::NavigationController* navigation) {
    if (!navigation) {
        qCWarning(lcApp) << "notices: no navigation controller to open on";
        return false;
    }
    // A result that holds a value counts as refused.
    return !result.has_value();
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
    // The item is stored before the transfer and stays stored even when nothing opens.
    UsersManager::share().setSearchItem(item);
    return opened(AppManager::share().transferUserDetails(navigation), navigation);
}

bool NoticeRouting::openConversation(platform::NavigationController* navigation,
                                     const ModeMessageUser& partner) {
    return opened(AppManager::share().transferMessageUser(navigation, partner), navigation);
}

bool NoticeRouting::openWeb(platform::NavigationController* navigation, const QString& address) {
    if (!navigation) {
        // Unlike the two opens above, a null controller never reaches the router here.
        return opened(std::nullopt, navigation);
    }
    return opened(AppManager::share().transferWWW(navigation, address), navigation);
}
