/*
 * Shows the recent visitors as a member list, asking UsersManager for one page at a time and
 * appending each arrival to tableViewData_, which rowAt and profileItem read by index. loadData
 * takes a token from loads_ and uses an answer or a failure only when loads_.end accepts that
 * token. appendPage records the page through pageArrived before adding rows, and both paths finish
 * with loadEnded.
 */
#include "ViewControllers/Tab5/UserCenterVisit.h"

#include "App/AppManager.h"
#include "Models/Profiles/ModeVisit.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Session/UsersManager.h"
#include "Util/AppendNew.h"
#include "ViewControllers/Tab5/Tab5Screens.h"

void UserCenterVisit::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<UserCenterVisit>(); });
}

void UserCenterVisit::viewDidLoad() {
    MemberListScreen::viewDidLoad();
    setTitle(QStringLiteral("最近访客"));
    loadData();
}

void UserCenterVisit::viewWillAppear(bool) {
    AppManager::share().setNavigationBarColor(navigationController());
    if (auto* tabs = tabBarController()) {
        tabs->setTabBarHidden(true);
    }
    Tab5Screens::quietNotices(false);
}

MemberListScreen::Row UserCenterVisit::rowAt(int index) const {
    const ModeVisitItem& item = tableViewData_[index];
    // The subtitle reads age, height and province: for example 25 and 170 give "25 岁 | 170cm | ",
    // then the province and a trailing space.
    return {item.uid, item.small_avatar, item.nickname,
            QStringLiteral("%1 岁 | %2cm | %3 ").arg(item.age, item.height, item.province)};
}

BrowseMember UserCenterVisit::profileItem(int index) {
    return tableViewData_[index];
}

void UserCenterVisit::loadData() {
    // The page number is fixed before the load starts, so the answer is filed under the page that
    // was asked for.
    const int page = nextPage();
    startLoad(loads_.isLoading(), [this, page] {
        Parameters parameters;
        parameters.insert(QStringLiteral("page"), QString::number(page));
        parameters.insert(QStringLiteral("per_page"), QString::number(kPerPage));
        const auto load = loads_.start();
        UsersManager::share().getVisit(
            load, view().get(), parameters,
            platform::boundTo(this,
                              [this, page, load](const ModeVisit& answer) {
                                  if (loads_.end(load)) {
                                      appendPage(page, answer);
                                  }
                              }),
            platform::boundTo(this, [this, load] {
                if (loads_.end(load)) {
                    loadEnded();
                }
            }));
    });
}

void UserCenterVisit::appendPage(int page, const ModeVisit& answer) {
    pageArrived(page, answer.total_pages);
    const int first = int(tableViewData_.size());
    // A visit the list holds already (a new visit moved the list on the
    // server between two pages) is not added twice.
    appendNew(tableViewData_, answer.list, [](const ModeVisitItem& visit) {
        // The key joins uid and visit time: uid "u7" at 1700000000 gives "u7@1700000000", so the
        // same visitor on another visit still counts as a new row; a visit without a uid gets an
        // empty key.
        return visit.uid.isEmpty()
                   ? QString()
                   : visit.uid + QLatin1Char('@') + QString::number(visit.created_at);
    });
    // Only the rows past the old end are inserted: with 60 held and 55 kept from the page, rows 60
    // to 114 appear.
    showInsertedRows(first, int(tableViewData_.size()) - first);
    loadEnded();
}
