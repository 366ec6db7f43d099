// The platform's own frames and dialogs, as the screens use them.
#include "Shots.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/ActionSheet.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/DatePicker.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/PickerView.h"
#include "Platform/Views/WebView.h"

using namespace platform;

namespace {

// A plain screen with only a title, used both as tab roots and as the pushed detail.
std::shared_ptr<ViewController> titled(const QString& title) {
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(title);
    return screen;
}

// Builds five navigation stacks with the same bar colours. Each tab's title is taken from the
// list, and its images are named by the 1-based position. For example, i = 0 gives "tab1" and
// "tab1s.png".
std::shared_ptr<TabBarController> tabFrame() {
    const QStringList titles{QStringLiteral("精选"), QStringLiteral("搜索"), QStringLiteral("消息"),
                             QStringLiteral("附近"), QStringLiteral("我")};
    std::vector<ViewController::Ptr> stacks;
    for (int i = 0; i < titles.size(); ++i) {
        auto nav = std::make_shared<NavigationController>(titled(titles[i]));
        nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
        nav->navigationBar().setTintColor(Qt::white);
        nav->navigationBar().setTitleColor(Qt::white);
        nav->tabBarItem().setTitle(titles[i]);
        nav->tabBarItem().setImage(Bundle::image(QStringLiteral("tab%1").arg(i + 1)));
        nav->tabBarItem().setSelectedImage(Bundle::image(QStringLiteral("tab%1s.png").arg(i + 1)));
        stacks.push_back(nav);
    }
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers(stacks);
    // The tab tint is the bar colour at alpha 204 out of 255.
    tabs->tabBar().setTintColor(QColor(223, 33, 79, 204));
    return tabs;
}

// One object serves as both data source and delegate. The picker has one column whose rows are the
// provinces list, indexed by row.
struct Cities : PickerViewDataSource, PickerViewDelegate {
    QStringList provinces{QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广东"),
                          QStringLiteral("四川"), QStringLiteral("浙江")};
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return int(provinces.size()); }
    QString titleForRow(PickerView&, int row, int) override { return provinces[row]; }
};

// The picker is given raw pointers to this object, so it lives in a static that outlives any
// picker.
Cities& cities() {
    static Cities instance;
    return instance;
}

const ShotRegistrar kPlatformShots{{
    {QStringLiteral("tab-frame"),
     [](ScreenDriver& d) {
         auto tabs = tabFrame();
         // Index 2 is the third tab. Its badge is set before the frame becomes root.
         tabs->viewControllers()[2]->tabBarItem().setBadgeValue(QStringLiteral("5"));
         d.setRoot(tabs);
     }},
    {QStringLiteral("tab-frame-pushed"),
     [](ScreenDriver& d) {
         auto tabs = tabFrame();
         d.setRoot(tabs);
         // tabFrame puts a NavigationController in every slot, so the cast matches what slot 0
         // holds.
         auto nav = std::static_pointer_cast<NavigationController>(tabs->viewControllers()[0]);
         auto detail = titled(QStringLiteral("小雨"));
         // Set before the push, so the tab bar is hidden for the detail screen.
         detail->setHidesBottomBarWhenPushed(true);
         nav->pushViewController(detail, true);
     }},
    {QStringLiteral("notice-banner"),
     [](ScreenDriver& d) {
         auto tabs = tabFrame();
         d.setRoot(tabs);
         // The banner is full width and 72 high, starting at y = 64, below the top bar.
         auto web = View::make<WebView>(QRectF(0, 64, DeviceInfo::screenSize().width(), 72));
         const QString items = QStringLiteral(
             "<li><a href=\"yf://0\">小雨看过你</a></li><li><a "
             "href=\"yf://1\">阿杰向你打招呼</a></li>");
         // The bundled page has a %@ placeholder that is replaced with the list items before
         // loading.
         const QString page =
             Bundle::readText(QStringLiteral("_notify_top"), QStringLiteral("html"))
                 .text.replace(QStringLiteral("%@"), items);
         web->loadHTMLString(page);
         tabs->view()->addSubview(web);
     }},
    {QStringLiteral("alert"),
     [](ScreenDriver& d) {
         d.setRoot(tabFrame());
         // A two-button alert with no delegate, shown over the tab frame.
         View::make<AlertView>(QStringLiteral("提示"), QStringLiteral("确定要把TA加入黑名单吗？"),
                               nullptr, QStringLiteral("取消"), QStringList{QStringLiteral("确定")})
             ->show();
     }},
    {QStringLiteral("action-sheet"),
     [](ScreenDriver& d) {
         d.setRoot(tabFrame());
         // An action sheet with no title, no delegate and no destructive button, shown with no
         // view given.
         View::make<ActionSheet>(
             QString(), nullptr, QStringLiteral("取消"), QString(),
             QStringList{QStringLiteral("拍照"), QStringLiteral("从相册中选取")})
             ->showInView(nullptr);
     }},
    {QStringLiteral("wheel-picker"),
     [](ScreenDriver& d) {
         d.setRoot(tabFrame());
         // The wheel is 216 high and sits on the bottom edge of the screen. Row 2 of column 0 (the
         // third province) is selected without animation before it is added as an overlay.
         auto picker = View::make<PickerView>(QRectF(0, DeviceInfo::screenSize().height() - 216,
                                                     DeviceInfo::screenSize().width(), 216));
         picker->setDataSource(&cities());
         picker->setDelegate(&cities());
         picker->selectRow(2, 0, false);
         d.keyWindow().addOverlay(picker);
     }},
    {QStringLiteral("date-picker"),
     [](ScreenDriver& d) {
         d.setRoot(tabFrame());
         auto picker = View::make<DatePicker>(QRectF(0, DeviceInfo::screenSize().height() - 216,
                                                     DeviceInfo::screenSize().width(), 216));
         // The picker is set to a fixed date, so the shot shows the same wheels every run.
         picker->setDate(QDateTime(QDate(1990, 6, 15), QTime(0, 0)));
         d.keyWindow().addOverlay(picker);
     }},
    {QStringLiteral("progress-overlay"),
     [](ScreenDriver& d) {
         auto tabs = tabFrame();
         d.setRoot(tabs);
         // The HUD is placed on the tab frame's view after it becomes root. Its label text is set
         // on the returned HUD.
         ProgressHUD::showOnView(tabs->view().get(), false)
             ->setLabelText(QStringLiteral("正在登录..."));
     }},
}};

}  // namespace
