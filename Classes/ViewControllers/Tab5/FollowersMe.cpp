/*
 * Fetches the followers list whole and replaces all rows with it. loadData goes through startLoad,
 * which refuses while loads_ reports a load running or once all pages were asked. Each request
 * takes a token from loads_.start(), and both the success and failure callbacks act only when
 * loads_.end accepts that token.
 */
#include "ViewControllers/Tab5/FollowersMe.h"

#include "Models/Profiles/ModeFollowManager.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Tab5/Tab5Screens.h"

void FollowersMe::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<FollowersMe>(); });
}

void FollowersMe::viewDidLoad() {
    MemberListScreen::viewDidLoad();
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    setTitle(QStringLiteral("关注您的"));
    loadData();
}

void FollowersMe::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->navigationBar().setTitleColor(Qt::white);
        nav->navigationBar().setTintColor(Qt::white);
        nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
        nav->setNavigationBarHidden(false, false);
    }
    if (auto* tabs = tabBarController()) {
        tabs->setTabBarHidden(true);
    }
    Tab5Screens::quietNotices(false);
}

MemberListScreen::Row FollowersMe::rowAt(int index) const {
    // The index must be below rowCount(), as the table's row count and the callers' range checks
    // keep it. Age 25, height 170 gives "25 岁 | 170cm | " followed by the province and a space.
    const ModeFollower& item = tableViewData_[index];
    return {item.uid, item.small_avatar, item.nickname,
            QStringLiteral("%1 岁 | %2cm | %3 ").arg(item.age).arg(item.height).arg(item.province)};
}

BrowseMember FollowersMe::profileItem(int index) {
    ModeFollower& follower = tableViewData_[index];
    // The flag is cleared on the stored row before it is copied into the member handed to the
    // profile.
    follower.isWriteLetter = false;
    return follower;
}

void FollowersMe::loadData() {
    // Computed before startLoad so the lambda can capture it; on the first load currentPage_ is
    // -2, giving page 1.
    const int page = nextPage();
    startLoad(loads_.isLoading(), [this, page] {
        // The list is always the first 200; the counter only tells when to stop.
        Parameters parameters;
        parameters.insert(QStringLiteral("page"), QStringLiteral("1"));
        parameters.insert(QStringLiteral("per_page"), QStringLiteral("200"));
        const auto load = loads_.start();
        UsersManager::share().getFollowsMe(
            load, view().get(), parameters,
            platform::boundTo(this,
                              [this, page, load](const ModeFollowManager& answer) {
                                  if (loads_.end(load)) {
                                      replaceRows(page, answer);
                                  }
                              }),
            platform::boundTo(this, [this, load] {
                if (loads_.end(load)) {
                    loadEnded();
                }
            }));
    });
}

void FollowersMe::replaceRows(int page, const ModeFollowManager& answer) {
    // The counters move before the rows: an answer with total_pages 1 for page 1 makes
    // allPagesAsked true, so the next scroll to the end says "没有数据了".
    pageArrived(page, answer.total_pages);
    tableViewData_ = answer.list;
    loadEnded();
    // A whole reload, since the whole list was replaced.
    tableView_->reloadData();
}
