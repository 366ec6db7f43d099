#pragma once

#include <QString>

#include <functional>

struct ModeMessageUser;
struct ModeSearchItem;

namespace platform {
class NavigationController;
}

// Where the notices meet the rest of the app: the sign-in state and the
// screens a notice opens (through the router), and the conversations badge,
// the banner and the selected tab (owned by the app's delegate and the tab
// frame, which install a Host at start-up). The poller, the notice card and
// the notice list make every such call through here and nowhere else.
//
// Without a Host the badge and the banner calls do nothing and there is no
// selected tab. Opening a screen needs a navigation controller: with none,
// nothing opens. What the router refuses (a screen nobody registered, a page
// that is not http or https) is not opened. Main thread only.
class NoticeRouting {
  public:
    struct Host {
        // The conversations tab's badge: above 0 shown as its number, 0 clears.
        std::function<void(quint64 count)> setMessagesBadge;
        // Re-shows the notice banner when the current screen allows it.
        std::function<void()> setTopWebViewVisible;
        // The navigation controller of the tab now selected, or none.
        std::function<platform::NavigationController*()> selectedNavigationController;
    };

    static void install(Host host);

    static bool isLogined();
    static void setMessagesBadge(quint64 count);
    static void setTopWebViewVisible();
    static platform::NavigationController* selectedNavigationController();

    // Stores the member as the one being browsed and pushes the profile.
    static bool openProfile(platform::NavigationController* navigation, const ModeSearchItem& item);
    // Pushes the conversation with the partner (the assistant's for uid 0).
    static bool openConversation(platform::NavigationController* navigation,
                                 const ModeMessageUser& partner);
    // Presents the page in the in-app browser, in a navigation controller of
    // its own; only http and https addresses are opened.
    static bool openWeb(platform::NavigationController* navigation, const QString& address);
};
