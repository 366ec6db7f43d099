/*
 * Builds the system settings screen: a table of six menu rows, plus a change-account button and a
 * privacy row laid over the table at fixed frames. Each menu cell is a white button holding a
 * label and an arrow. A tap reads the button's tag, which cellForRow resets to the row on every
 * reuse, and onTapMenuUserSetting routes by that row's item type. Web pages get their address from
 * pageAddress, which appends the app config's query and the session id. Changing account clears
 * the listed defaults and hands off to the login flow.
 */
#include "ViewControllers/Tab5/UserSetting.h"

#include <QUrl>

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Core/AppConfig.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Tab5/Tab5Screens.h"

using platform::View;

namespace {

// Wraps an action in a tap recognizer that lets touches through to the views beneath, so the
// view's own controls keep working.
void addTap(View& view, std::function<void()> action) {
    auto tap = platform::TapGestureRecognizer::make(
        [action = std::move(action)](platform::GestureRecognizer&) { action(); });
    tap->setCancelsTouchesInView(false);
    view.addGestureRecognizer(tap);
}

}  // namespace

UserSettingCell::UserSettingCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    // Sized from the screen, not the table, so the button spans the screen width less 20 on each
    // side.
    const double width = platform::ViewController::screenBounds().width();
    buttonBackground_ = View::make<platform::Button>(QRectF(20, 4, width - 40, 40));
    buttonBackground_->setBackgroundColor(Qt::white);
    contentView()->addSubview(buttonBackground_);
    lable_ = View::make<platform::Label>(QRectF(17, 5, 200, 30));
    lable_->setFont(platform::Font::systemFont(14));
    lable_->setTextColor(Qt::black);
    // The label and the arrow below ignore touches, so a tap on either reaches the background
    // button and its target.
    lable_->setUserInteractionEnabled(false);
    buttonBackground_->addSubview(lable_);
    auto arrow = View::make<platform::ImageView>(QRectF(width - 75, 8, 24, 24));
    arrow->setImage(platform::Bundle::image(QStringLiteral("_arrow_reliability.png")));
    arrow->setUserInteractionEnabled(false);
    buttonBackground_->addSubview(arrow);
}

void UserSetting::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<UserSetting>(); });
}

void UserSetting::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(238, 238, 244));
    // The table fills the root view and also hosts the button and privacy row added in
    // viewDidLoad.
    tableView_ = View::make<platform::TableView>(QRectF(0, 0, bounds.width(), bounds.height()));
    tableView_->setBackgroundColor(QColor(238, 238, 244));
    platform::Accessibility::setIdentifier(*tableView_, QStringLiteral("setting.table"));
    root->addSubview(tableView_);
    setView(root);
}

void UserSetting::viewDidLoad() {
    setHidesBottomBarWhenPushed(true);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // The data and the extra views come after the table's data source and delegate are set;
    // addChangeAccountButton reads the view's bounds, which exist once the view has loaded.
    initTableViewData();
    addChangeAccountButton();
    addPrivacyRow();
}

void UserSetting::addChangeAccountButton() {
    const double width = view()->bounds().width();
    // Centred across the view: on a 375-wide view, x is (375 - 114) / 2 = 130.5.
    auto button = View::make(QRectF((width - 114) / 2, screenBounds().width(), 114, 41));
    button->setBackgroundColor(QColor(223, 33, 79));
    auto image = View::make<platform::ImageView>(QRectF(8, 12, 24, 20));
    image->setImage(platform::Bundle::image(QStringLiteral("_changeBtn")));
    button->addSubview(image);
    auto label = View::make<platform::Label>(QRectF(36, 7, 80, 30));
    label->setText(QStringLiteral("切换账号"));
    label->setTextColor(Qt::white);
    label->setFont(platform::Font::systemFont(16));
    button->addSubview(label);
    platform::Accessibility::setIdentifier(*button, QStringLiteral("setting.changeAccount"));
    addTap(*button, platform::boundTo(this, [this] { changeAcount(); }));
    tableView_->addSubview(button);
}

void UserSetting::addPrivacyRow() {
    const double width = screenBounds().width();
    // Built like a menu cell (white, inset 20 on each side, with a label and an arrow) but placed
    // by frame, and it opens the privacy screen instead of a menu item.
    auto row = View::make(QRectF(20, 266, width - 40, 40));
    row->setBackgroundColor(Qt::white);
    auto label = View::make<platform::Label>(QRectF(17, 6, 200, 30));
    label->setText(QStringLiteral("隐私设置"));
    label->setTextColor(Qt::black);
    label->setFont(platform::Font::systemFont(14));
    row->addSubview(label);
    auto arrow = View::make<platform::ImageView>(QRectF(width - 75, 9, 24, 24));
    arrow->setImage(platform::Bundle::image(QStringLiteral("_arrow_reliability.png")));
    row->addSubview(arrow);
    platform::Accessibility::setIdentifier(*row, QStringLiteral("setting.privacy"));
    addTap(*row, platform::boundTo(this, [this] { userSetting(); }));
    tableView_->addSubview(row);
}

void UserSetting::viewWillAppear(bool) {
    setTitle(QStringLiteral("系统设置"));
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
        AppManager::share().setNavigationBarColorTranslucent(nav);
    }
    // A row left selected from the last visit is cleared without animation on return.
    if (auto selected = tableView_->indexPathForSelectedRow()) {
        tableView_->deselectRow(*selected, false);
    }
    if (auto* tabs = tabBarController()) {
        tabs->setTabBarHidden(true);
    }
    Tab5Screens::quietNotices(false);
}

void UserSetting::initTableViewData() {
    const auto item = [](const char* title, qint32 type) {
        // Every item gets the same second and third fields, 0 and 72; only the title and the type
        // differ.
        return UserSettingItem{QString::fromUtf8(title), 0, 72, type};
    };
    // This order is the row order and so the tag each button carries; routing goes by type, so
    // reordering changes only placement.
    tableViewData_ = {item("诚信认证", Credit),    item("账号密码", Password),
                      item("免打扰设置", Disturb), item("安全中心", Security),
                      item("在线客服", Help),      item("关于我们", AboutUs)};
}

int UserSetting::numberOfRows(platform::TableView&, int) {
    return int(tableViewData_.size());
}

std::shared_ptr<platform::TableViewCell> UserSetting::cellForRow(platform::TableView& table,
                                                                 const platform::IndexPath& path) {
    const QString name = QLatin1String(UserSettingCell::kName);
    auto cell = std::dynamic_pointer_cast<UserSettingCell>(table.dequeueReusableCell(name));
    if (!cell) {
        // The target is added only when a cell is made, not on reuse, so each button has one
        // target; it reads button->tag() at tap time, which is why the tag below is rewritten on
        // every dequeue.
        cell = std::make_shared<UserSettingCell>(name);
        platform::Button* button = cell->buttonBackground();
        button->addTarget(platform::ControlEventTouchUpInside,
                          platform::boundTo(this, [this, button](platform::Control&) {
                              onTapMenuUserSetting(button->tag());
                          }));
    }
    // Cell and button take the row index: for example, the fourth row is tagged 3 and routes to
    // Security.
    cell->setTag(path.row);
    cell->buttonBackground()->setTag(path.row);
    platform::Accessibility::setIdentifier(*cell->buttonBackground(),
                                           QStringLiteral("setting.row%1").arg(path.row));
    cell->lable()->setText(tableViewData_[path.row].messages);
    return cell;
}

QString UserSetting::pageAddress(const QString& path) {
    const AppConfig& config = AppConfig::instance();
    const QString sid = UsersManager::share().getSid();
    // For example, path "/m/help_center" gives the base, "/m/help_center?", then product code,
    // channel and API version joined by "&", then "&sid=" and the sid. Only the sid is
    // percent-encoded, so an "&" or "=" in it cannot split the query.
    return QStringLiteral("%1?%2&%3&%4&sid=%5")
        .arg(config.apiBaseUrl() + path, config.productCode(), config.channel(),
             config.apiVersion(), QString::fromLatin1(QUrl::toPercentEncoding(sid)));
}

void UserSetting::onTapMenuUserSetting(int index) {
    // Indexes outside the six items are ignored.
    if (index < 0 || index >= tableViewData_.size()) {
        return;
    }
    AppManager& router = AppManager::share();
    switch (tableViewData_[index].itemType) {
        case Credit:
            UsageStatsManager::share().onTapuserSetting_credit();
            router.transferCredit(navigationController());
            break;
        case Password:
            UsageStatsManager::share().onTapuserSetting_changepassword();
            router.transferChangePassword(navigationController());
            break;
        case Disturb:
            // Do-not-disturb is the one item that records no usage event.
            router.transferAvoidDisturb(this);
            break;
        case Security:
            UsageStatsManager::share().onTapuserSetting_security();
            if (auto* nav = navigationController()) {
                // Security opens its page in a browser pushed here, while help goes through the
                // router with this screen.
                nav->pushViewController(std::make_shared<platform::WebBrowserViewController>(QUrl(
                                            pageAddress(QStringLiteral("/m/security_center")))),
                                        true);
            }
            break;
        case Help:
            UsageStatsManager::share().onTapuserSetting_help();
            router.transferWWW(this, pageAddress(QStringLiteral("/m/help_center")));
            break;
        case AboutUs:
            UsageStatsManager::share().onTapuserSetting_about();
            // About is pushed only if its nib loads and there is a navigation controller;
            // otherwise the tap ends after the usage event.
            if (auto about =
                    platform::StoryboardRegistry::shared().loadScreenNib(QStringLiteral("About"));
                about && navigationController()) {
                navigationController()->pushViewController(about.value, true);
            }
            break;
        default:
            break;
    }
}

void UserSetting::userSetting() {
    // The privacy screen is made by name from the registry and is pushed only if both it and a
    // navigation controller exist.
    auto privacy =
        platform::StoryboardRegistry::shared().makeScreen(QStringLiteral("SettingViewController"));
    if (privacy && navigationController()) {
        navigationController()->pushViewController(privacy.value, true);
    }
}

void UserSetting::removeUserDeafults(const QString& key) {
    // Every change of the defaults is written at once.
    platform::UserDefaults::standard().removeObjectForKey(key);
}

void UserSetting::changeAcount() {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Every key named in the string array under "myarray" is removed before directUserLogin runs.
    for (const QString& key : defaults.stringArrayForKey(QStringLiteral("myarray"))) {
        removeUserDeafults(key);
    }
    AppManager::share().directUserLogin(this);
}
