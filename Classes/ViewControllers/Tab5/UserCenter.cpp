/*
 * Drives the member's own centre from a table of three rows whose model, tableViewData_, is
 * rebuilt from each member record. loadView builds the root and a full-screen table; viewDidLoad
 * copies the owner record, wires the camera and table callbacks, publishes the controller through
 * a weak slot and builds the header and rows. Each appearance starts a numbered own-record fetch
 * whose answer replaces thisUser_, rebuilds the rows and redraws the avatar only when
 * recordDecidesAvatar allows. Cells get their taps wired only when first made, and each tap hands
 * the navigation controller to the app router.
 */
#include "ViewControllers/Tab5/UserCenter.h"

#include <algorithm>

#include <QVariantMap>

#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Tab5/Tab5Screens.h"
#include "ViewControllers/Tab5/UserCenterCells.h"

using platform::TableView;
using platform::TableViewCell;

namespace {

// A weak pointer, so the slot never keeps a user centre alive; once the controller is destroyed,
// lock() yields an empty pointer.
std::weak_ptr<platform::ViewController>& sharedSlot() {
    static std::weak_ptr<platform::ViewController> slot;
    return slot;
}

}  // namespace

void UserCenter::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<UserCenter>(); });
}

// Null before any user centre has run viewDidLoad and after the last one published is gone.
UserCenter* UserCenter::share() {
    return dynamic_cast<UserCenter*>(sharedSlot().lock().get());
}

UserCenter::UserCenter() {
    // The header fills the top inset itself, under the status bar.
    setAutomaticallyAdjustsScrollViewInsets(false);
}
UserCenter::~UserCenter() = default;

// The root and the table share the screen bounds and one background colour, so no seam shows
// around the table.
void UserCenter::loadView() {
    const QRectF bounds = screenBounds();
    auto root = platform::View::make(bounds);
    root->setBackgroundColor(QColor(238, 238, 244));
    tableView_ = platform::View::make<TableView>(QRectF(0, 0, bounds.width(), bounds.height()));
    tableView_->setBackgroundColor(QColor(238, 238, 244));
    platform::Accessibility::setIdentifier(*tableView_, QStringLiteral("usercenter.table"));
    root->addSubview(tableView_);
    setView(root);
}

// With no owner record, user_ stays empty and the rows are built from a default ModeUser, so the
// visitors title reads a count of 0.
void UserCenter::viewDidLoad() {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        nav->setToolbarHidden(true, true);
    }
    if (const ModeUser* owner = UsersManager::share().getUserOwner()) {
        user_ = *owner;
        qCInfo(lcApp) << "user centre: member" << owner->uid;
    }
    camera_ = std::make_unique<CameraManager>();
    camera_->setDelegate(this);
    camera_->setController(self());
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // From here share() returns this controller until a later user centre loads and replaces it in
    // the slot.
    sharedSlot() = self();
    buildHeader();
    initTableViewData(user_.value_or(ModeUser{}));
    initSetting();
}

// Usage timing for the tab starts here and ends in viewWillDisappear, so the two calls pair per
// appearance.
void UserCenter::viewWillAppear(bool) {
    UsageStatsManager::share().beginTab5();
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
    }
    // The record held now is the one the last answered fetch brought.
    const quint64 held = recordAnswered_;
    // held is read before this call raises the fetch counter, so the check below judges the record
    // already in hand, not the fetch just started.
    getUserData();
    if (recordDecidesAvatar(held)) {
        checkAvatar();
    }
    // Passing true lets the next bottom card show while this screen is up.
    Tab5Screens::quietNotices(true);
    setUserMoney();
    if (auto* tabs = tabBarController()) {
        tabs->setTabBarHidden(false);
    }
}

void UserCenter::viewWillDisappear(bool) {
    UsageStatsManager::share().endTab5();
}

void UserCenter::getUserData() {
    // Pre-increment numbers the first fetch 1, so a recordAnswered_ of 0 means no fetch has
    // answered yet.
    const quint64 fetch = ++recordFetches_;
    // Another screen's newer refresh does not keep an answer from this
    // screen: it then gets the record that refresh brought.
    UsersManager::share().getUserSync(
        nullptr, platform::boundTo(this, [this, fetch](const ModeUser& member) {
            // A negative error marks a failed fetch: the record, rows, avatar and counters all
            // stay as they were.
            if (member.error < 0) {
                return;
            }
            thisUser_ = member;
            // max keeps the answered number from going back when an older fetch answers after a
            // newer one, e.g. answers 4 then 3 leave 4.
            recordAnswered_ = std::max(recordAnswered_, fetch);
            initTableViewData(member);
            if (recordDecidesAvatar(fetch)) {
                checkAvatar();
            }
            setUserMoney();
        }));
}

// While a chosen picture shows, any upload still out or a fetch started before freshFetch_
// refuses, e.g. with freshFetch_ 5, fetch 4 returns false. Returning true also clears
// showsChosenAvatar_, so call it only when the record is about to be applied.
bool UserCenter::recordDecidesAvatar(quint64 fetch) {
    if (showsChosenAvatar_ && (avatarUploadsOut_ > 0 || fetch < freshFetch_)) {
        return false;
    }
    showsChosenAvatar_ = false;
    return true;
}

// Rows run medal, visitors, menu, each with its cell class's fixed height; the visitors row's
// title is formatted from this record's total_visitors.
void UserCenter::initTableViewData(const ModeUser& member) {
    tableViewData_ = {
        ModeUserDetails::initWithParam(MedalRow, QString(), int(UserMedalCell::kHeight)),
        ModeUserDetails::initWithParam(VisitorsRow,
                                       QStringLiteral("最近访客(%1)").arg(member.total_visitors),
                                       int(UserCenterPhotosCell::kHeight)),
        ModeUserDetails::initWithParam(MenuRow, QString(), int(UserCenterMenu2Cell::kHeight)),
    };
    // The reload is skipped while the table does not exist yet.
    if (tableView_) {
        tableView_->reloadData();
    }
}

// --- Table -------------------------------------------------------------------

int UserCenter::numberOfRows(TableView&, int) {
    // The section argument is ignored: the count is the model size, 3 once initTableViewData has
    // run and 0 before.
    return int(tableViewData_.size());
}

double UserCenter::heightForRow(TableView&, const platform::IndexPath& path) {
    // A row past the model gets height 0 rather than reading outside the list.
    return path.row < tableViewData_.size() ? tableViewData_[path.row].cell_height : 0;
}

std::shared_ptr<TableViewCell> UserCenter::cellForRow(TableView& table,
                                                      const platform::IndexPath& path) {
    switch (tableViewData_[path.row].userDetailsType) {
        case MedalRow:
            return getUserMetal(table);
        case VisitorsRow:
            return getVisit(table);
        case MenuRow:
            return getUserCenterMenu2Cell(table);
        // Any row type other than the three falls back to a plain cell under the reuse name
        // "cell".
        default:
            return table.dequeueReusableCell<TableViewCell>(QStringLiteral("cell"));
    }
}

// Reads thisUser_, the last fetched record, not the record the rows were built from; before any
// fetch answers it shows 0 and an empty list, which brings the no-visitor notice.
std::shared_ptr<TableViewCell> UserCenter::getVisit(TableView& table) {
    const int total = thisUser_ ? thisUser_->total_visitors : 0;
    auto cell =
        table.dequeueReusableCell<UserCenterPhotosCell>(QLatin1String(UserCenterPhotosCell::kName));
    const QList<ModeGuest> visitors = thisUser_ ? thisUser_->visitors : QList<ModeGuest>{};
    // setVisitors keeps the strip, and its earlier tap handlers, when the visitors are unchanged,
    // so a re-dequeued cell keeps its scroll position.
    cell->setVisitors(visitors, platform::boundTo(this, [this] { onTapVisit(); }),
                      platform::boundTo(this, [this] { noGuest(); }));
    cell->setTitle(QStringLiteral("最近访客(%1)").arg(total));
    return cell;
}

// Targets are added only when the cell is newly made, so a reused cell never gets a second handler
// per button; btn1 is credit, btn4 mobile and btn5 identity, matching the medal order in the cell.
std::shared_ptr<TableViewCell> UserCenter::getUserMetal(TableView& table) {
    const QString name = QLatin1String(UserMedalCell::kName);
    auto cell = std::dynamic_pointer_cast<UserMedalCell>(table.dequeueReusableCell(name));
    if (!cell) {
        cell = std::make_shared<UserMedalCell>(name);
        const auto wire = [this](platform::Button* button, void (UserCenter::*action)()) {
            button->addTarget(
                platform::ControlEventTouchUpInside,
                platform::boundTo(this, [this, action](platform::Control&) { (this->*action)(); }));
        };
        wire(cell->btn1(), &UserCenter::onTapCredit);
        wire(cell->btn5(), &UserCenter::onTapIdcard);
        wire(cell->btn4(), &UserCenter::onTapMobileAuth);
    }
    // The medals come from the owner record held by UsersManager, not from thisUser_, and are
    // refreshed on every dequeue.
    cell->setUserMedalState(UsersManager::share().getUserOwner());
    return cell;
}

std::shared_ptr<TableViewCell> UserCenter::getUserCenterMenu2Cell(TableView& table) {
    const QString name = QLatin1String(UserCenterMenu2Cell::kName);
    auto cell = std::dynamic_pointer_cast<UserCenterMenu2Cell>(table.dequeueReusableCell(name));
    // A reused menu cell already carries its recognizers, so it is returned as is; only a new one
    // is wired below.
    if (cell) {
        return cell;
    }
    cell = std::make_shared<UserCenterMenu2Cell>(name);
    const auto wire = [this](platform::View* area, void (UserCenter::*action)()) {
        auto tap = platform::TapGestureRecognizer::make(platform::boundTo(
            this, [this, action](platform::GestureRecognizer&) { (this->*action)(); }));
        // Not cancelling touches lets the area's own touch handling run alongside the tap.
        tap->setCancelsTouchesInView(false);
        area->addGestureRecognizer(tap);
    };
    wire(cell->viewInformation(), &UserCenter::onTapMenuUserUpdate);
    wire(cell->viewPhotos(), &UserCenter::onTapMenuUserPhotos);
    wire(cell->viewRequirement(), &UserCenter::onTapMenuUserRequirement);
    wire(cell->viewGift(), &UserCenter::onTapMenuUserGift);
    wire(cell->viewResetQuestion(), &UserCenter::onTapMenuUserResetQuestion);
    wire(cell->voiceView(), &UserCenter::onTapMenuUserVoice);
    return cell;
}

// --- Entries -----------------------------------------------------------------

void UserCenter::event(const char* number, const char* name) {
    // Sends the event number with a single "name" parameter holding the entry's label.
    platform::UsageStatsSdk::shared().event(
        QLatin1String(number), QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)}});
}

void UserCenter::onTapVisit() {
    event("1003", "最近访客");
    AppManager::share().transferVisit(navigationController());
}

void UserCenter::noGuest() {
    qCDebug(lcApp) << "user centre: no visitors yet, to the featured cards";
    // Switches the tab bar to its first tab; nothing happens without a tab bar controller.
    if (auto* tabs = tabBarController()) {
        tabs->setSelectedIndex(0);
    }
}

void UserCenter::onTapMenuUserSetting() {
    event("1002", "个人设置");
    AppManager::share().transferUserSetting(navigationController());
}

void UserCenter::onTapMenuUserUpdate() {
    event("1003", "个人资料");
    AppManager::share().transferUserUpdate(navigationController());
}

void UserCenter::onTapMenuUserPhotos() {
    event("1005", "我的相册");
    AppManager::share().transferAlbum(navigationController());
}

void UserCenter::onTapMenuUserRequirement() {
    event("1006", "征友条件");
    AppManager::share().transferUserRequirement(navigationController());
}

void UserCenter::onTapMenuUserGift() {
    AppManager::share().transferMyGift(navigationController());
}

void UserCenter::onTapMenuUserResetQuestion() {
    UsageStatsManager::share().onTapuserYFResetQuestion1();
    UserCenter* shared = share();
    // Routes through the published user centre's navigation controller, passing null to the router
    // when none is alive.
    AppManager::share().transferResetQuestion(shared ? shared->navigationController() : nullptr);
}

void UserCenter::onTapMenuUserVoice() {
    UserCenter* shared = share();
    AppManager::share().transferUserVoice(shared ? shared->navigationController() : nullptr);
}

void UserCenter::onTapCredit() {
    event("1007", "诚信等级");
    AppManager::share().transferCredit(navigationController());
}

void UserCenter::onTapIdcard() {
    event("1008", "身份验证");
    AppManager::share().transferIdcard(navigationController());
}

void UserCenter::onTapMobileAuth() {
    event("1009", "手机验证");
    AppManager::share().transferMobileAuth(navigationController());
}
