// The search tab: the list in the tab frame, the conditions screen with
// choices made, and the notice bell's drop-down list.
#include "Shots.h"

#include "App/MainTabBarController.h"
#include "App/NotifyManager.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "ViewControllers/Discovery/NoticeBell.h"
#include "ViewControllers/Discovery/Search.h"
#include "ViewControllers/Discovery/SearchCondition.h"

using namespace platform;

namespace {

// The tab frame on the search tab; its search screen, or none.
Search* showSearchTab(ScreenDriver& driver) {
    // The frame becomes the root before the cast, so even when it is not a MainTabBarController
    // the shot still shows it and only the returned search screen is null.
    auto frame = StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain")).value;
    driver.setRoot(frame);
    auto* tabs = dynamic_cast<MainTabBarController*>(frame.get());
    if (!tabs) {
        return nullptr;
    }
    // Index 1 is the search tab; its navigation controller's top screen is returned, or null when
    // either cast fails.
    tabs->setSelectedIndex(1);
    auto* nav = dynamic_cast<NavigationController*>(tabs->selectedViewController());
    return nav ? dynamic_cast<Search*>(nav->topViewController()) : nullptr;
}

NotifyManager::Notice notice(int type, int n, const char* nickname, const char* desc) {
    auto item = std::make_shared<ModeNotifiesItem>();
    item->type = type;
    item->uid = QString::number(20000 + n);
    item->notify_no = QStringLiteral("shot-%1").arg(n);
    item->avatar = QStringLiteral("/avatars/%1.png").arg(n);
    item->nickname = QString::fromUtf8(nickname);
    item->desc = QString::fromUtf8(desc);
    return item;
}

const ShotRegistrar kSearchShots{{
    {QStringLiteral("search-tab"),
     [](ScreenDriver& d) {
         // The shared notice list is reset first so that notices from an earlier shot do not carry
         // over.
         NotifyManager::share().reset();
         showSearchTab(d);
     }},
    {QStringLiteral("search-conditions"),
     [](ScreenDriver& d) {
         NotifyManager::share().reset();
         Search* search = showSearchTab(d);
         if (!search) {
             return;
         }
         search->searchClick();
         // One second of clock time lets the conditions screen be pushed before the stack's top is
         // read.
         d.advance(1);
         if (auto* conditions = dynamic_cast<SearchCondition*>(
                 search->navigationController()->topViewController())) {
             conditions->choose(SearchCondition::Age, 2);
             conditions->choose(SearchCondition::Height, 5);
             conditions->choose(SearchCondition::Income, 2);
         }
     }},
    {QStringLiteral("search-bell-list"),
     [](ScreenDriver& d) {
         NotifyManager::share().reset();
         Search* search = showSearchTab(d);
         if (!search) {
             return;
         }
         // The three notices go into the shared list and the animation notice is posted before the
         // bell toggles, so its drop-down has rows to show.
         NotifyManager::share().getTopNotifiesArray()
             << notice(3, 3, "晓晴", "晓晴刚刚看过你的资料")
             << notice(4, 4, "安安", "安安向你打了个招呼")
             << notice(5, 5, "林夕", "林夕给你发来一条新消息");
         NotificationCenter::defaultCenter().post(
             QString::fromLatin1(NotifyManager::kTopViewAnimation));
         search->bell().toggle();
     }},
}};

}  // namespace
