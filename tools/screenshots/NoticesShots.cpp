// The notices: the card's question page, the drop-down list and the
// notification permission overlay.
#include "Shots.h"

#include "App/NotifyManager.h"
#include "App/PopBottomView.h"
#include "App/TopView.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"

using namespace platform;

namespace {

// A one-screen navigation stack with the app's bar and title colours. The notice shots add their
// views on top of it.
std::shared_ptr<NavigationController> screenTitled(const QString& title) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(title);
    auto nav = std::make_shared<NavigationController>(screen);
    nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
    nav->navigationBar().setTitleColor(Qt::white);
    return nav;
}

// Builds one notice row whose uid and avatar follow n. For example, n = 3 gives uid "20003" and
// avatar "/avatars/3.png". The shared item is returned as the Notice type.
NotifyManager::Notice notice(int type, int n, const QString& nickname, const QString& desc) {
    auto item = std::make_shared<ModeNotifiesItem>();
    item->type = type;
    item->uid = QString::number(20000 + n);
    item->avatar = QStringLiteral("/avatars/%1.png").arg(n);
    item->nickname = nickname;
    item->desc = desc;
    return item;
}

// The page's owner lives as long as the shot's screen.
std::shared_ptr<PopBottomView>& cardOwner() {
    // A static holds the page's owner past the end of the shot's lambda, so the card isn't
    // released while the screen is shown. The next notice-card run replaces it.
    static std::shared_ptr<PopBottomView> owner;
    return owner;
}

const ShotRegistrar kNoticesShots{{
    {QStringLiteral("notice-card"),
     [](ScreenDriver& d) {
         auto nav = screenTitled(QStringLiteral("搜索"));
         d.setRoot(nav);
         CustomNotifies question;
         question.uid = QStringLiteral("20002");
         question.avatar = QStringLiteral("/avatars/2.png");
         question.question = QStringLiteral("周末你更喜欢宅在家里看电影，还是出去走走？");
         question.first_answer = QStringLiteral("宅在家里");
         question.second_answer = QStringLiteral("出去走走");
         // The owner is stored first, then given its question page, then shown in the root view,
         // which setRoot has already installed.
         cardOwner() = PopBottomView::infoHintView();
         cardOwner()->addPageWithNotifies(question);
         cardOwner()->showInView(*nav->view());
     }},
    {QStringLiteral("notice-list"),
     [](ScreenDriver& d) {
         auto nav = screenTitled(QStringLiteral("缘分"));
         d.setRoot(nav);
         // The rows are written into NotifyManager's own top-message list by reference, and the
         // same list is then handed to the view. The last notice uses type 7, reuses avatar 1, and
         // puts font markup in its text.
         auto& rows = NotifyManager::share().getArrayTopMessages();
         rows = {
             notice(3, 3, QStringLiteral("晓晴"), QStringLiteral("晓晴刚刚看过你的资料")),
             notice(4, 4, QStringLiteral("安安"), QStringLiteral("安安向你打了个招呼")),
             notice(5, 5, QStringLiteral("林夕"), QStringLiteral("林夕给你发来一条新消息")),
             notice(7, 1, QStringLiteral("小鹿"),
                    QStringLiteral("小鹿收到了<font color='red'>[999朵玫瑰]</font>，快去看看"))};
         // The list covers the screen bounds. Data and navigation controller are set before it is
         // added, and reloadData comes last, so the table reads the filled rows.
         auto list = View::make<TopView>(ViewController::screenBounds(), true);
         list->set_tableViewData(rows);
         list->setCurrentNavController(nav.get());
         nav->view()->addSubview(list);
         list->tableView()->reloadData();
     }},
    {QStringLiteral("notice-permission-overlay"),
     [](ScreenDriver& d) {
         auto nav = screenTitled(QStringLiteral("消息"));
         d.setRoot(nav);
         // The shared overlay is added only when one is returned.
         if (auto overlay = UserDetailBottomView::sharedUserDetailBottomView()) {
             nav->view()->addSubview(overlay);
         }
     }},
}};

}  // namespace
