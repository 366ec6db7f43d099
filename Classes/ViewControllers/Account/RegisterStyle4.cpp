/*
 * Builds a table-driven sign-up screen. `tableViewData_` lists each row's type and height, and
 * `cellForRow` dispatches on the type to build birthday and area rows, four horizontal picker
 * rows, a register button row and blank spacers. A coloured header, the avatar and a sex segmented
 * control sit in the negative content-inset area above the first row. Tapping the birthday row
 * sets `age_`, and tapping the area row writes the shared registration form in `UsersManager`;
 * both then reload the table. The register button checks sex and age, posts `userRegister`, and on
 * success merges the form into the returned member, stores it and moves on.
 */
#include "ViewControllers/Account/RegisterStyle4.h"

#include <algorithm>

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Network/Constants.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Account/BirthdayPickerView.h"
#include "ViewControllers/Account/HorizontalPickerViewCell.h"

using platform::Label;
using platform::TableViewCell;
using platform::View;

namespace {

// These defaults are shown while the form fields are blank. `finishSignUp` also uses the default
// area when no area was given, but the default birthday is only ever displayed.
const QString kDefaultBirthday = QStringLiteral("1991-01-01");
const QString kDefaultProvince = QStringLiteral("上海");
const QString kDefaultCity = QStringLiteral("闵行");
const QString kUnderAge = QStringLiteral("亲，您还未成年？");
const QString kNoSex = QStringLiteral("请选择性别，确认后不可更改");

// Produces 155 to 190 inclusive, which is 36 entries. Index 10 is "165cm".
QStringList heightTexts() {
    QStringList texts;
    for (int cm = 155; cm <= 190; ++cm) {
        texts << QStringLiteral("%1cm").arg(cm);
    }
    return texts;
}

struct PickerRow {
    int type;
    const char* title;
    int start;
};

// The types match the picker rows in `tableViewData_`. `start` is the element each strip is first
// set to, for example 10, which is 165cm.
const PickerRow kPickerRows[] = {
    {26, "身高", 10}, {16, "婚姻", 0}, {11, "学历", 2}, {15, "收入", 2}};

// `default` covers type 15 and any other type.
QStringList pickerTexts(int type) {
    switch (type) {
        case 26:
            return heightTexts();
        case 16:
            return Constants::get_ARRAY_MARRIAGE();
        case 11:
            return Constants::get_ARRAY_EDUCATION();
        default:
            return Constants::get_ARRAY_INCOME();
    }
}

}  // namespace

RegisterStyle4::RegisterStyle4() = default;

// Both are null if the view never loaded. Clearing the delegates stops late callbacks into this
// destroyed controller.
RegisterStyle4::~RegisterStyle4() {
    if (areaPicker_) {
        areaPicker_->setDelegate(nullptr);
    }
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void RegisterStyle4::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<RegisterStyle4>(); });
}

QString RegisterStyle4::birthdayText() {
    const QString& birthday = UsersManager::share().getUserRegister().birthday;
    return Util::isBlank(birthday) ? kDefaultBirthday : birthday;
}

QString RegisterStyle4::areaText() {
    const ModeUser& form = UsersManager::share().getUserRegister();
    // Both parts must be non-blank. If either is blank, the whole default pair is shown, not just
    // the missing half.
    if (Util::isBlank(form.province) || Util::isBlank(form.city)) {
        return kDefaultProvince + QLatin1Char('-') + kDefaultCity;
    }
    return form.province + QLatin1Char('-') + form.city;
}

void RegisterStyle4::viewDidLoad() {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
    }
    tableView_ = View::make<platform::TableView>(view()->bounds());
    tableView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(platform::TableView::groupedBackgroundColor());
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    camera_ = std::make_shared<CameraManager>();
    camera_->setDelegate(this);
    camera_->setController(self());
    buildHeader();
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    endEditing->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(endEditing);
    // This must come after `tableView_` exists, because it reloads the table.
    initTableViewData();
}

void RegisterStyle4::buildHeader() {
    // The header is placed above the content at y = −`kHeaderHeight`. A top inset of the same
    // height, with a matching initial offset, makes it fully visible on load.
    headerView_ = View::make(QRectF(0, -kHeaderHeight, view()->bounds().width(), kHeaderHeight));
    headerView_->setAutoresizingMask(platform::FlexibleWidth);
    headerView_->setBackgroundColor(UIColor::yf_mainColor());
    tableView_->addSubview(headerView_);
    tableView_->setContentInset({kHeaderHeight, 0, 0, 0});
    tableView_->setContentOffset(QPointF(0, -kHeaderHeight), false);
}

void RegisterStyle4::initTableViewData() {
    // −1 means no sex has been chosen yet. Registering is refused until the segmented control
    // reports a change.
    sexIndex_ = -1;
    age_ = kDefaultAge;
    // Types 41 and 42 are the birthday and area rows, 26, 16, 11 and 15 are the pickers, and 62 is
    // the register button. Types 4 (10 high) and 3 (100 high) have no case of their own and become
    // blank spacer cells.
    tableViewData_ = {{41, 44}, {42, 44}, {4, 10},  {26, 44}, {16, 44},
                      {11, 44}, {15, 44}, {62, 44}, {3, 100}};
    tableView_->reloadData();
}

void RegisterStyle4::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
    }
    // Every appearance resets the avatar to the default image. The first call also creates the
    // avatar and the segmented control.
    setAvatarViewWithImage(platform::Image::named(QStringLiteral("_avatar_upload_default")));
    FrameNotices::keepAway();
}

void RegisterStyle4::setAvatarViewWithImage(const platform::Image& image) {
    // These views are created lazily here rather than in `viewDidLoad`. They need `tableView_` and
    // `camera_` to exist already.
    if (!avatarView_) {
        const double width = view()->bounds().width();
        // The avatar sits at y −160 and the segment at −44, both inside the header area above the
        // first row.
        avatarView_ = View::make<RingProgressImageView>(
            QRectF((width - kAvatarSize) / 2, -160, kAvatarSize, kAvatarSize), Qt::white,
            Qt::lightGray);
        avatarView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
            [this](platform::GestureRecognizer&) { camera_->userPortrait(); }));
        avatarView_->setUserInteractionEnabled(true);
        platform::Accessibility::setIdentifier(*avatarView_, QStringLiteral("register4.avatar"));
        tableView_->addSubview(avatarView_);
        segment_ = View::make<platform::SegmentedControl>(
            QStringList{QStringLiteral("女"), QStringLiteral("男")});
        segment_->setFrame(QRectF((width - 200) / 2, -44, 200, 29));
        segment_->setBackgroundColor(Qt::transparent);
        segment_->setTintColor(Qt::white);
        platform::Accessibility::setIdentifier(*segment_, QStringLiteral("register4.sex"));
        segment_->addTarget(platform::ControlEventValueChanged, [this](platform::Control&) {
            // The index is stored as is: 0 for the first title and 1 for the second.
            // `registerMain` later sends this number as `sex`.
            segmentAction(segment_->selectedSegmentIndex());
        });
        tableView_->addSubview(segment_);
    }
    avatarView_->updateWithImage(image, false);
}

void RegisterStyle4::segmentAction(int index) {
    sexIndex_ = index;
}

void RegisterStyle4::updateAvatarWithImage(const platform::Image& image, bool animated) {
    if (avatarView_) {
        avatarView_->updateWithImage(image, animated);
    }
    // The bitmap goes to `UsersManager` even if the avatar view was never created.
    UsersManager::share().set_imageUserAvatar(image.bitmap());
}

int RegisterStyle4::numberOfRows(platform::TableView&, int) {
    return static_cast<int>(tableViewData_.size());
}

double RegisterStyle4::heightForRow(platform::TableView&, const platform::IndexPath& path) {
    return tableViewData_.at(static_cast<std::size_t>(path.row)).cell_height;
}

void RegisterStyle4::scrollViewDidScroll(platform::ScrollView& scrollView) {
    if (!headerView_) {
        return;
    }
    // At rest or when scrolled up, the header keeps its height H at y −H. When pulled down
    // further, for example to offset −H − 50, it starts at −H − 50 with height H + 50, filling the
    // gap.
    const double top = std::min(scrollView.contentOffset().y(), -kHeaderHeight);
    headerView_->setFrame(QRectF(0, top, scrollView.bounds().width(), -top));
}

std::shared_ptr<TableViewCell> RegisterStyle4::cellForRow(platform::TableView&,
                                                          const platform::IndexPath& path) {
    const int type = tableViewData_.at(static_cast<std::size_t>(path.row)).userDetailsType;
    switch (type) {
        case 41:
        case 42:
            return itemCell(path.row, type);
        case 26:
        case 16:
        case 11:
        case 15:
            return pickerCell(path.row, type);
        case 62:
            return buttonCell();
        default: {
            // All spacer rows share the `cell` identifier, since they carry no content.
            auto cell = tableView_->dequeueReusableCell(QStringLiteral("cell"));
            if (!cell) {
                cell = View::make<TableViewCell>(TableViewCell::Style::Default,
                                                 QStringLiteral("cell"));
                cell->setBackgroundColor(Qt::transparent);
                cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            }
            return cell;
        }
    }
}

std::shared_ptr<TableViewCell> RegisterStyle4::itemCell(int row, int type) {
    // The identifier includes the row, so a cell is reused only for its own row. This keeps the
    // row captured by its tap gesture correct.
    const QString identifier = QStringLiteral("UpdateItemCell_%1").arg(row);
    auto cell = tableView_->dequeueReusableCell(identifier);
    if (!cell) {
        cell = View::make<TableViewCell>(TableViewCell::Style::Value1, identifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        cell->addGestureRecognizer(platform::TapGestureRecognizer::make(
            [this, row](platform::GestureRecognizer&) { onTapSelected(row); }));
        platform::Accessibility::setIdentifier(*cell, QStringLiteral("register4.row%1").arg(type));
    }
    // The texts are refreshed on every call, because changes elsewhere are shown by reloading the
    // table.
    cell->textLabel()->setText(type == 41 ? QStringLiteral("生日") : QStringLiteral("地区"));
    cell->detailTextLabel()->setText(type == 41 ? birthdayText() : areaText());
    return cell;
}

std::shared_ptr<TableViewCell> RegisterStyle4::pickerCell(int row, int type) {
    const QString identifier = QStringLiteral("HorizontalPickerViewCell_%1").arg(row);
    // A reused picker cell is returned untouched, which keeps its strip position. Set-up happens
    // only when the cell is created.
    if (auto reused = tableView_->dequeueReusableCell(identifier)) {
        return reused;
    }
    auto cell = std::make_shared<HorizontalPickerViewCell>(identifier);
    for (const PickerRow& picker : kPickerRows) {
        if (picker.type == type) {
            cell->setUserDetailsType(type);
            cell->initPickView(QString::fromUtf8(picker.title), pickerTexts(type), picker.start);
        }
    }
    return cell;
}

std::shared_ptr<TableViewCell> RegisterStyle4::buttonCell() {
    auto cell = tableView_->dequeueReusableCell(QStringLiteral("ButtonTableViewCell"));
    if (cell) {
        return cell;
    }
    cell = View::make<TableViewCell>(TableViewCell::Style::Default,
                                     QStringLiteral("ButtonTableViewCell"));
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto button = View::make<platform::Button>();
    button->setFrame(QRectF(30, 4, view()->bounds().width() - 60, 36));
    button->setBackgroundColor(UIColor::yf_mainColor());
    button->setBorderWidth(1);
    button->setBorderColor(UIColor::yf_mainColor());
    button->setCornerRadius(12);
    button->setClipsToBounds(true);
    button->setTitle(QStringLiteral("注册"));
    button->setTitleColor(Qt::white);
    button->setTag(1);
    platform::Accessibility::setIdentifier(*button, QStringLiteral("register4.register"));
    button->addTarget(platform::ControlEventTouchUpInside,
                      [this](platform::Control&) { onClickButtonRegister(); });
    cell->contentView()->addSubview(button);
    return cell;
}

void RegisterStyle4::onTapSelected(int row) {
    // Rejects rows outside the table's data before indexing it.
    if (row < 0 || row >= static_cast<int>(tableViewData_.size())) {
        return;
    }
    const int type = tableViewData_.at(static_cast<std::size_t>(row)).userDetailsType;
    if (type == 42) {
        // Any earlier area picker is detached and removed first, so only one is shown and the old
        // one cannot call back.
        if (areaPicker_) {
            areaPicker_->setDelegate(nullptr);
            areaPicker_->removeFromSuperview();
        }
        areaPicker_ = View::make<AreaPickerView>();
        areaPicker_->setDelegate(this);
        areaPicker_->showInView(*view());
        return;
    }
    if (type != 41) {
        return;
    }
    auto picker = BirthdayPickerView::pickerViewController(QStringLiteral("请选择出生日期"));
    // The callback is wrapped with `boundTo` on `this`, and its only effect is `birthdaySelected`.
    picker->setSelectionBlock(platform::boundTo(this, [this](int age) { birthdaySelected(age); }));
    picker->showInViewController(*this);
}

void RegisterStyle4::birthdaySelected(int age) {
    // An under-age pick shows a warning but is still stored. Registering then stops at the same
    // check.
    if (age < kAdultAge) {
        Show::showNotification(this, kUnderAge);
    }
    age_ = age;
    tableView_->reloadData();
}

void RegisterStyle4::pickerDidChaneStatus(const QString& province, const QString& city) {
    // The area goes into the shared registration form. The reload then shows it through
    // `areaText`, and `finishSignUp` reads it back later.
    ModeUser& form = UsersManager::share().getUserRegister();
    form.province = province;
    form.city = city;
    tableView_->reloadData();
}

void RegisterStyle4::pickerDidChaneStatus(AreaPickerView& picker) {
    pickerDidChaneStatus(picker.province(), picker.city());
}

void RegisterStyle4::onClickButtonRegister() {
    // Sex is checked before age, so only one notice is shown per tap.
    if (sexIndex_ < 0) {
        Show::showNotification(this, kNoSex);
        return;
    }
    if (age_ < kAdultAge) {
        Show::showNotification(this, kUnderAge);
        return;
    }
    registerMain();
}

void RegisterStyle4::registerMain() {
    Parameters parameters;
    parameters.insert(QStringLiteral("sex"), QString::number(sexIndex_));
    parameters.insert(QStringLiteral("age"), QString::number(age_));
    const QString deviceNo = UsersManager::share().getActive();
    // `isNull` is tested rather than `isEmpty`, so an empty but non-null device number is still
    // sent.
    if (!deviceNo.isNull()) {
        parameters.insert(QStringLiteral("device_no"), deviceNo);
    }
    // The overlay is hidden and removed first in the callback, whatever the outcome.
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    HttpClientUtil::userRegister(
        parameters, platform::boundTo(this, [this, box](std::optional<ModeUser> answer,
                                                        std::optional<ApiError> error) {
            box->hide(true);
            box->removeFromView();
            // A transport error or a missing body gives a generic message. A reply with a negative
            // `error` shows the server's `error_reason` instead.
            if (error || !answer) {
                Show::showNotification(this, QStringLiteral("注册失败，请检查网络"));
                return;
            }
            if (answer->error < 0) {
                Show::showNotification(this, answer->error_reason);
                return;
            }
            finishSignUp(*answer);
        }));
}

// The member is taken by value, so the merge edits a local copy before it becomes the owner.
void RegisterStyle4::finishSignUp(ModeUser member) {
    const ModeUser& form = UsersManager::share().getUserRegister();
    // The area is taken from the form only when both parts are non-blank; otherwise both defaults
    // are used. The birthday is taken only when the form has one. Height, marriage, education and
    // income are copied unconditionally, even when blank.
    const bool areaGiven = !Util::isBlank(form.province) && !Util::isBlank(form.city);
    member.province = areaGiven ? form.province : kDefaultProvince;
    member.city = areaGiven ? form.city : kDefaultCity;
    if (!Util::isBlank(form.birthday)) {
        member.birthday = form.birthday;
    }
    member.height = form.height;
    member.marriage = form.marriage;
    member.education = form.education;
    member.income = form.income;
    UsersManager& users = UsersManager::share();
    // The member becomes the owner record first. It is then written by `createUser` and
    // `createLoginedUser`, followed by `updateUser` and the avatar upload. The map is initialised
    // last, before navigation continues.
    users.setUserOwner(member);
    SLStoreUtil::createUser(member);
    SLStoreUtil::createLoginedUser(member);
    users.updateUser();
    users.uploadRegisterAratar();
    LocationManager::share().initMap();
    AppManager::share().transferPK(navigationController());
}
