/*
 * Builds the own-profile editing screen and keeps its rows in step with the session's member
 * record. viewDidLoad opens the profile edit on the session, and the destructor closes it.
 * updateAll turns the member record into rows through rowsFor, and the table reads those rows for
 * cell kind and height. A tap stores the row in userInformation_ and opens an editor, an options
 * panel or the area picker. An accepted value is written through writeField or straight into the
 * record, and reload then rebuilds the rows from the record. The save sends the session's profile
 * part and reloads when the answer comes back.
 */
#include "ViewControllers/Tab5/UserUpdate.h"

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "Core/Log.h"
#include "Network/Constants.h"
#include "Network/Util.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Tab5/UserCenterUpdateBirthday.h"
#include "ViewControllers/Tab5/UserCenterUpdateMonologue.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"
#include "ViewControllers/Tab5/UserUpdateCells.h"

using platform::View;

namespace {

// Row ids shared by rowsFor, heightFor, cellForRow and onTapSelected; rows without a named
// constant use bare numbers that must match across choiceFor and writeField.
constexpr qint32 kSpace = 0;
constexpr qint32 kMonologue = 17;
constexpr qint32 kUid = 44;
constexpr qint32 kNickName = 18;
constexpr qint32 kBirthday = 34;
constexpr qint32 kResidence = 35;
constexpr qint32 kContact = 24;

}  // namespace

void UserUpdate::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<UserUpdate>(); });
}

UserUpdate::~UserUpdate() {
    if (locatePicker_) {
        locatePicker_->setDelegate(nullptr);
    }
    // Pairs with beginProfileEdit in viewDidLoad; the edit stays open for the whole life of the
    // screen object, not only while it is shown.
    UsersManager::share().endProfileEdit(UsersManager::ProfilePart::Profile);
}

// The order here is the display order, and getMonologue's tap hard-codes index 0, so the monologue
// row must stay first. The residence value joins province and city with "-", so a record with
// Beijing / Haidian shows "Beijing-Haidian".
QList<UserInformation> UserUpdate::rowsFor(const ModeUser& m) {
    const auto row = [](const char* label, const QString& value, qint32 id) {
        return UserInformation::initData(QString::fromUtf8(label), value, id);
    };
    // 24 rows; the one with id kSpace and an empty label is a gap that draws a SpaceCell between
    // the basic facts and the attitudes.
    return {
        row("内心独白:", m.monologue, kMonologue),
        row("ID:", m.uid, kUid),
        row("昵称:", m.nickname, kNickName),
        row("生日:", m.birthday, kBirthday),
        row("居住地:", QStringLiteral("%1-%2").arg(m.province, m.city), kResidence),
        row("身高:", m.height, 19),
        row("血型:", m.blood_type, 2),
        row("体重:", m.weight, 20),
        row("学历:", m.education, 3),
        row("职业:", m.occupation, 4),
        row("收入:", m.income, 7),
        row("是否有车:", m.car, 6),
        row("是否有房:", m.house, 5),
        row("", QString(), kSpace),
        row("婚姻状况:", m.marriage, 8),
        row("是否想要小孩:", m.will_child, 9),
        row("是否接受异地恋:", m.will_long_distance, 11),
        row("喜欢的异性类型:", m.love_type, 13),
        row("是否接受婚前性行为:", m.will_premarital_sex, 12),
        row("愿意同父母同住:", m.will_parent, 10),
        row("魅力部位:", m.charm_position, 14),
        row("个性特征:", m.personalities, 16),
        row("兴趣爱好:", m.interests, 15),
        row("联系方式:", m.mobile, kContact),
    };
}

// Sizes are matched to the cell layouts: the contact cell's 192 leaves a 172-high box, whose last
// row of controls ends at 112 + 32 = 144 inside it.
double UserUpdate::heightFor(qint32 userKey) {
    switch (userKey) {
        case kMonologue:
            return 96;
        case kSpace:
            return 24;
        case kContact:
            return 192;
        default:
            return 44;
    }
}

// Only ids with a fixed choice list get a Choice. Nickname, monologue, birthday, residence, uid,
// contact and the gap get none, and onTapSelected handles or ignores those itself. Example: id 16
// with sex 1 gives the male personality list; with sex 0 it gives the female one.
std::optional<UserUpdate::Choice> UserUpdate::choiceFor(qint32 userKey, int sex) {
    const bool man = sex != 0;
    const auto choice = [](QStringList list, const char* title) {
        return Choice{std::move(list), QString::fromUtf8(title)};
    };
    switch (userKey) {
        case 19:
            return choice(Constants::get_ARRAY_HEIGHT(), "请选择身高");
        case 2:
            return choice(Constants::get_ARRAY_BLOOD_TYPE(), "请选择血型");
        case 20:
            return choice(Constants::get_ARRAY_WEIGHT(), "请选择体重");
        case 3:
            return choice(Constants::get_ARRAY_EDUCATION(), "请选择学历");
        case 4:
            return choice(Constants::get_ARRAY_OCCUPATION(), "请选择职业");
        case 7:
            return choice(Constants::get_ARRAY_INCOME(), "请选择收入");
        case 6:
            return choice(Constants::get_ARRAY_CAR(), "是否有车");
        case 5:
            return choice(Constants::get_ARRAY_HOUSE(), "是否有房");
        case 8:
            return choice(Constants::get_ARRAY_MARRIAGE(), "婚姻状况");
        case 9:
            return choice(Constants::get_ARRAY_WILL_CHILD(), "是否想要小孩");
        case 11:
            return choice(Constants::get_ARRAY_WILL_LONG_DISTANCE(), "是否接受异地恋");
        case 13:
            return choice(
                man ? Constants::get_ARRAY_LOVE_TYPE_MAN() : Constants::get_ARRAY_LOVE_TYPE_WOMAN(),
                "喜欢的异性类型");
        case 12:
            return choice(Constants::get_ARRAY_WILL_PREMARITAL_SEX(), "是否接受婚前性行为");
        case 10:
            return choice(Constants::get_ARRAY_WILL_PARENT(), "是否愿意和父母同住");
        case 14:
            return choice(Constants::get_ARRAY_CHARM_POSITION(), "魅力部位");
        case 16:
            return choice(man ? Constants::get_ARRAY_PERSONALITY_MAN()
                              : Constants::get_ARRAY_PERSONALITY_WOMAN(),
                          "个性特征");
        case 15:
            return choice(Constants::get_ARRAY_INTEREST(), "兴趣爱好");
        default:
            return std::nullopt;
    }
}

// Linear search over a fixed table of member pointers; the first match wins. Ids 44, 18, 34, 35,
// 24 and 0 are absent, so the nickname, birthday, residence and contact values are never written
// here.
bool UserUpdate::writeField(ModeUser& member, qint32 userKey, const QString& text) {
    static const std::pair<qint32, QString ModeUser::*> fields[] = {
        {17, &ModeUser::monologue},     {19, &ModeUser::height},
        {2, &ModeUser::blood_type},     {20, &ModeUser::weight},
        {3, &ModeUser::education},      {4, &ModeUser::occupation},
        {7, &ModeUser::income},         {6, &ModeUser::car},
        {5, &ModeUser::house},          {8, &ModeUser::marriage},
        {9, &ModeUser::will_child},     {11, &ModeUser::will_long_distance},
        {13, &ModeUser::love_type},     {12, &ModeUser::will_premarital_sex},
        {10, &ModeUser::will_parent},   {14, &ModeUser::charm_position},
        {16, &ModeUser::personalities}, {15, &ModeUser::interests},
    };
    for (const auto& [id, field] : fields) {
        if (id == userKey) {
            member.*field = text;
            return true;
        }
    }
    return false;
}

void UserUpdate::loadView() {
    auto root = View::make(screenBounds());
    tableView_ = View::make<platform::TableView>(root->bounds());
    tableView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    root->addSubview(tableView_);
    setView(root);
}

// The profile edit is opened before the first updateAll, so the rows show the record that the edit
// covers.
void UserUpdate::viewDidLoad() {
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    QColor background = UIColor::yf_mainColor();
    background.setAlphaF(0.9F);
    tableView_->setBackgroundColor(background);
    setHidesBottomBarWhenPushed(true);
    UsersManager::share().beginProfileEdit(UsersManager::ProfilePart::Profile);
    // The table is built in loadView, so it exists here before the first reload.
    updateAll();
    tableView_->reloadData();
}

void UserUpdate::viewWillAppear(bool animated) {
    auto* nav = navigationController();
    if (nav) {
        nav->setNavigationBarHidden(false, animated);
    }
    // The save button is recreated on every appearance; its action captures this, which holds
    // because the button belongs to this screen's navigation item.
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withTitle(
        QStringLiteral("保存"), platform::BarButtonItem::Style::Plain, [this] { updateUser(); }));
    setTitle(QStringLiteral("更新资料"));
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    AppManager::share().setIsShowBottomView(false);
    if (nav) {
        AppManager::share().setNavigationBarColorTranslucent(nav);
    }
    // Clears a selection left from before a pushed or presented screen.
    if (const auto selected = tableView_->indexPathForSelectedRow()) {
        tableView_->deselectRow(*selected, false);
    }
    if (auto* tabs = tabBarController()) {
        tabs->setTabBarHidden(true);
    }
}

void UserUpdate::updateAll() {
    tableViewData_.clear();
    // Without a signed-in member the rows come from an empty record, so the table still has all 24
    // rows.
    if (const ModeUser* member = UsersManager::share().getUserOwner()) {
        tableViewData_ = rowsFor(*member);
    } else {
        tableViewData_ = rowsFor(ModeUser());
    }
}

void UserUpdate::reload() {
    updateAll();
    tableView_->reloadData();
}

void UserUpdate::updateUser() {
    // Ending editing first lets a contact field still being typed in run its end-of-editing
    // handler, which writes mobile and QQ to the session, before the profile is sent.
    view()->endEditing();
    UsersManager::share().updateUser(
        UsersManager::ProfilePart::Profile,
        platform::boundTo(this, [this](const ModeBase&) { reload(); }));
}

void UserUpdate::returnClick() {
    // Sends the profile without an answer handler, because the screen is popped right away and no
    // reload could follow.
    UsersManager::share().updateUser(UsersManager::ProfilePart::Profile);
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void UserUpdate::presentEditor(const platform::ViewController::Ptr& editor) {
    presentViewController(std::make_shared<platform::NavigationController>(editor), true);
}

// Out-of-range indexes, such as a stale button tag, are ignored. The tapped row is copied so that
// syncData later knows which field a panel's answer belongs to.
void UserUpdate::onTapSelected(int index) {
    if (index < 0 || index >= tableViewData_.size()) {
        return;
    }
    userInformation_ = tableViewData_.at(index);
    const qint32 id = userInformation_->userKey;
    if (id == kNickName) {
        auto editor = std::make_shared<UserCenterUpdateNickName>();
        editor->setDelegate(this);
        editor->set_isOK(true);
        presentEditor(editor);
    } else if (id == kMonologue) {
        auto editor = std::make_shared<UserCenterUpdateMonologue>();
        editor->setDelegate(this);
        presentEditor(editor);
    } else if (id == kBirthday) {
        auto editor = std::make_shared<UserCenterUpdateBirthday>();
        editor->setDelegate(this);
        presentEditor(editor);
    } else if (id == kResidence) {
        // Drops any earlier picker and its delegate link first, so only one picker reports to this
        // screen.
        cancelLocatePicker();
        locatePicker_ = View::make<AreaPickerView>();
        locatePicker_->setDelegate(this);
        locatePicker_->showInView(*view());
    } else if (const auto choice = choiceFor(id, UsersManager::share().getSex())) {
        if (!choice->list.isEmpty()) {
            intOptionsPanel(choice->list, choice->title);
        }
    }
}

void UserUpdate::intOptionsPanel(const QStringList& list, const QString& title) {
    // Dismisses the previous panel first so that a second tap never stacks two panels.
    OptionsPanelRemove();
    optionsPanelView_ = OptionsPanelView::showAtBottom(*view(), this, list, title);
}

void UserUpdate::OptionsPanelRemove() {
    OptionsPanelView::dismiss(optionsPanelView_);
}

void UserUpdate::cancelLocatePicker() {
    if (locatePicker_) {
        locatePicker_->cancelPicker();
        locatePicker_->setDelegate(nullptr);
        locatePicker_.reset();
    }
}

AreaPickerView* UserUpdate::locatePicker() const {
    // Reports the picker only while it is still in a view tree; a picker that has removed itself
    // counts as none even though it is still held.
    return locatePicker_ && locatePicker_->superview() != nullptr ? locatePicker_.get() : nullptr;
}

// Writes province and city straight into the session's record, since residence has no entry in
// writeField, then rebuilds so the row shows the new pair. The picker itself is left open.
void UserUpdate::pickerDidChaneStatus(AreaPickerView& picker) {
    cityValue_ = QStringLiteral("%1-%2").arg(picker.province(), picker.city());
    if (ModeUser* member = UsersManager::share().getUserOwner()) {
        member->province = picker.province();
        member->city = picker.city();
    }
    reload();
}

void UserUpdate::didSelectValue(const QString& value) {
    OptionsPanelRemove();
    syncData(value);
}

void UserUpdate::didSelectRowValue(const QString& value, qint64 row, qint64 component) {
    qCDebug(lcApp) << "profile editor: wheel at" << value << row << component;
}

// The rows are rebuilt even when nothing was written, for example with no member or an id that
// writeField skips, so the table always matches the record.
void UserUpdate::syncData(const QString& text) {
    ModeUser* member = UsersManager::share().getUserOwner();
    if (member && userInformation_) {
        writeField(*member, userInformation_->userKey, text);
    }
    reload();
}

void UserUpdate::onClickBindingMobile() {
    AppManager::share().transferMobileAuth(navigationController());
}

void UserUpdate::onUpdateNickNameFinished() {
    reload();
}

void UserUpdate::onUpdateMonologueFinished() {
    reload();
}

int UserUpdate::numberOfRows(platform::TableView&, int) {
    return int(tableViewData_.size());
}

bool UserUpdate::shouldHighlightRow(platform::TableView&, const platform::IndexPath&) {
    return false;
}

double UserUpdate::heightForRow(platform::TableView&, const platform::IndexPath& indexPath) {
    // Height comes from the row's id, not its position, so moving a row in rowsFor keeps its
    // height.
    return heightFor(tableViewData_.value(indexPath.row).userKey);
}

std::shared_ptr<platform::TableViewCell> UserUpdate::cellForRow(
    platform::TableView& table, const platform::IndexPath& indexPath) {
    const int row = indexPath.row;
    // Four ids have their own cell kinds; every other id, including the choice rows and nickname,
    // birthday and residence, uses the generic labelled item cell.
    switch (tableViewData_.value(row).userKey) {
        case kMonologue:
            return getMonologue(table, row);
        case kUid:
            return getUid(table, row);
        case kSpace:
            return getSpace(table, row);
        case kContact:
            return getContact(table, row);
        default:
            return getItem(table, row);
    }
}

std::shared_ptr<platform::TableViewCell> UserUpdate::getSpace(platform::TableView& table, int row) {
    auto cell = table.dequeueReusableCell<SpaceCell>(QLatin1String(SpaceCell::kNibName));
    cell->lable()->setText(tableViewData_.value(row).key);
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserUpdate::getMonologue(platform::TableView& table,
                                                                  int row) {
    auto cell = table.dequeueReusableCell<UpdateMonologueCell>(
        QLatin1String(UpdateMonologueCell::kNibName));
    const QString value = tableViewData_.value(row).value;
    cell->textView()->setText(
        Util::isBlank(value) ? QStringLiteral("请输入内心独白，不能少于十五字") : value);
    // Index 0 is the monologue's place in rowsFor.
    cell->onTap = [this] { onTapSelected(0); };
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserUpdate::getItem(platform::TableView& table, int row) {
    auto cell = table.dequeueReusableCell<UpdateItemCell>(QLatin1String(UpdateItemCell::kNibName));
    const UserInformation& info = tableViewData_.at(row);
    cell->lableKey()->setText(info.key);
    // A blank value shows a prompt; otherwise the value gets a trailing arrow, so "本科" becomes "本科
    // >".
    cell->lableValue()->setText(Util::isBlank(info.value) ? QStringLiteral("请选择 >")
                                                          : QStringLiteral("%1 >").arg(info.value));
    platform::Button* background = cell->buttonBackground();
    // The row is kept in the button's tag and read back when tapped, so a reused cell opens the
    // row it currently shows.
    background->setTag(row);
    cell->onTap = [this, background] { onTapSelected(background->tag()); };
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserUpdate::getUid(platform::TableView& table, int row) {
    auto cell = table.dequeueReusableCell<UpdateUidCell>(QLatin1String(UpdateUidCell::kNibName));
    cell->lableValue()->setText(tableViewData_.value(row).value);
    cell->onBindMobile = [this] { onClickBindingMobile(); };
    return cell;
}

std::shared_ptr<platform::TableViewCell> UserUpdate::getContact(platform::TableView& table, int) {
    auto cell =
        table.dequeueReusableCell<UpdateContactCell>(QLatin1String(UpdateContactCell::kNibName));
    // Reads the record directly rather than the row, because this cell shows three fields (switch,
    // mobile, QQ) that one row value cannot hold.
    const ModeUser* member = UsersManager::share().getUserOwner();
    const ModeUser empty;
    const ModeUser& m = member ? *member : empty;
    cell->switchPublic()->setOn(m.allow_mobile_show);
    cell->switchPublic()->setSelected(m.allow_mobile_show);
    cell->textFieldMobile()->setText(m.mobile);
    // A QQ stored as the literal text "(null)" is shown as an empty field.
    cell->textFieldQQ()->setText(m.qq == QStringLiteral("(null)") ? QString() : m.qq);
    return cell;
}
