/*
 * Builds the partner requirements screen in code and keeps each row's value label in step with the
 * requirement fields of the session's member record. segmentedIndex_ is the shared state: btnClick
 * sets it before opening a panel, and didSelectValue reads it to pick the label and the setter, so
 * a row must be set before any value arrives. The residence row bypasses it and writes through
 * pickerDidChaneStatus instead. A profile edit of the requirements opens in viewDidLoad and ends
 * in the destructor, and saveBtnClick sends that part.
 */
#include "ViewControllers/Tab5/UserRequirement.h"

#include <QImage>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "Core/Log.h"
#include "Network/Constants.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"

using platform::Label;
using platform::View;

namespace {

// The container's tag stays clear of the row tags 1 to 5 and the value tags 10 to 14.
constexpr int kContainerTag = 1000;
constexpr int kRows = 5;
constexpr int kResidenceRow = 2;

struct Row {
    const char* label;
    const char* title;  // none for the residence
};

// Indexed by row minus one. Only the residence row has no panel title, since it opens the area
// picker.
const Row kRowTable[kRows] = {
    {"年龄：", "请选择年龄"}, {"居住地：", nullptr},    {"身高：", "请选择身高"},
    {"学历：", "请选择学历"}, {"收入：", "请选择收入"},
};

// Maps a row number from 1 to 5 to its choice list; row 2 and any other number give an empty list,
// which intOptionsPanel turns into no panel.
QStringList listFor(int row) {
    switch (row) {
        case 1:
            return Constants::get_ARRAY_SEARCH_AGES();
        case 3:
            return Constants::get_ARRAY_HEIGHT_MAN();
        case 4:
            return Constants::get_ARRAY_EDUCATION();
        case 5:
            return Constants::get_ARRAY_INCOME();
        default:
            return {};
    }
}

}  // namespace

void UserRequirement::registerClass() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<UserRequirement>(); });
}

platform::Image UserRequirement::imageWithColor(const QColor& colour) {
    // A one-pixel bitmap of the colour, with its alpha kept, serves as the bar's background image.
    QImage bitmap(1, 1, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(colour);
    return platform::Image(bitmap);
}

UserRequirement::~UserRequirement() {
    if (locatePicker_) {
        // The picker's delegate is cleared before the screen goes, so the picker cannot call back
        // into it.
        locatePicker_->setDelegate(nullptr);
    }
    // Pairs with beginProfileEdit in viewDidLoad, so the edit spans the screen's whole life.
    UsersManager::share().endProfileEdit(UsersManager::ProfilePart::Requirements);
}

void UserRequirement::viewDidLoad() {
    view()->setBackgroundColor(QColor(238, 238, 238));
    // The edit begins before setUserRequirement, so the writes that method makes through the
    // setters fall inside it.
    UsersManager::share().beginProfileEdit(UsersManager::ProfilePart::Requirements);
    mainView();
    setUserRequirement();
}

void UserRequirement::mainView() {
    setTitle(QStringLiteral("征友条件"));
    if (auto* nav = navigationController()) {
        nav->navigationBar().setTitleColor(Qt::white);
        nav->navigationBar().setTintColor(Qt::white);
        nav->setNavigationBarHidden(false, false);
        QColor bar(223, 33, 79);
        bar.setAlphaF(0.9F);
        nav->navigationBar().setBackgroundImage(imageWithColor(bar));
    }
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withTitle(
        QStringLiteral("保存"), platform::BarButtonItem::Style::Plain, [this] { saveBtnClick(); }));
    const double width = screenBounds().width() - 20;
    auto container = View::make(QRectF(10, 80, width, 375));
    container->setBackgroundColor(Qt::transparent);
    container->setTag(kContainerTag);
    view()->addSubview(container);
    for (int row = 1; row <= kRows; ++row) {
        // Rows are 44 high at a 46 pitch: row 1 sits at y 0 and row 5 at y 184, leaving a 2 point
        // gap.
        const double y = 46.0 * (row - 1);
        auto background = View::make(QRectF(0, y, width, 44));
        background->setBackgroundColor(Qt::white);
        background->setCornerRadius(5);
        background->setClipsToBounds(true);
        container->addSubview(background);
        auto button = View::make<platform::Button>(QRectF(0, y, width, 44));
        button->setTag(row);
        button->setBackgroundImage(
            platform::Image::named(QStringLiteral("837D481E-036D-47A8-8E77-D93B04FC6D10")),
            platform::ControlStateHighlighted);
        platform::Accessibility::setIdentifier(*button, QStringLiteral("requirement.%1").arg(row));
        button->addTarget(platform::ControlEventTouchUpInside,
                          [this, row](platform::Control&) { btnClick(row); });
        container->addSubview(button);
        auto label = View::make<Label>(QRectF(20, y + 10, 80, 30));
        label->setTag(row);
        label->setFont(platform::Font::systemFont(14));
        label->setText(QString::fromUtf8(kRowTable[row - 1].label));
        label->setUserInteractionEnabled(false);
        container->addSubview(label);
        auto value = View::make<Label>(QRectF(screenBounds().width() - 140, y + 10, 100, 30));
        // Value labels get 9 + row, which is 10 to 14, so viewWithTag finds them without meeting a
        // row's button or name label, which carry 1 to 5.
        value->setTag(kValueTagBase + row);
        value->setText(QStringLiteral("不限>"));
        value->setFont(platform::Font::systemFont(14));
        value->setTextAlignment(platform::TextAlignment::Right);
        value->setUserInteractionEnabled(false);
        container->addSubview(value);
    }
}

void UserRequirement::setUserRequirement() {
    const ModeUser* member = UsersManager::share().getUserOwner();
    const ModeUser empty;
    // With no signed-in member a default record stands in, so every row is still filled and
    // written.
    const ModeUser& m = member ? *member : empty;
    const QString pair = QStringLiteral("%1-%2");
    const QString texts[kRows] = {
        pair.arg(m.re_min_age, m.re_max_age),
        pair.arg(m.re_province, m.re_city),
        pair.arg(m.re_min_height, m.re_max_height),
        m.re_education,
        m.re_income,
    };
    for (int row = 1; row <= kRows; ++row) {
        // Each row is selected in turn so that didSelectValue writes to that row; afterwards
        // segmentedIndex_ is left at 5.
        segmentedIndex_ = row;
        didSelectValue(texts[row - 1]);
    }
}

void UserRequirement::viewWillAppear(bool) {
    if (auto* tabs = tabBarController()) {
        tabs->setTabBarHidden(true);
    }
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
    }
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    AppManager::share().setIsShowBottomView(false);
}

void UserRequirement::btnClick(int tag) {
    // Any open panel or picker is closed first, even for a tag out of range, so at most one of
    // them is on the screen.
    OptionsPanelRemove();
    removeLocatePicker();
    if (tag < 1 || tag > kRows) {
        return;
    }
    segmentedIndex_ = tag;
    if (tag == kResidenceRow) {
        // A new picker is made on every tap of the residence row; the old one was removed above.
        locatePicker_ = View::make<AreaPickerView>();
        locatePicker_->setDelegate(this);
        locatePicker_->showInView(*view());
        return;
    }
    intOptionsPanel(listFor(tag), QString::fromUtf8(kRowTable[tag - 1].title));
}

void UserRequirement::removeLocatePicker() {
    if (locatePicker_) {
        locatePicker_->setDelegate(nullptr);
        locatePicker_->removeFromSuperview();
        locatePicker_.reset();
    }
}

AreaPickerView* UserRequirement::locatePicker() const {
    // A picker that is still held but has been taken off its superview counts as none.
    return locatePicker_ && locatePicker_->superview() != nullptr ? locatePicker_.get() : nullptr;
}

void UserRequirement::pickerDidChaneStatus(AreaPickerView& picker) {
    // Province and city are joined as "province-city" and written straight to the label and the
    // record without segmentedIndex_, so each picker change updates the row at once.
    cityValue_ = QStringLiteral("%1-%2").arg(picker.province(), picker.city());
    if (auto* label = dynamic_cast<Label*>(view()->viewWithTag(kValueTagBase + kResidenceRow))) {
        label->setText(cityValue_);
    }
    UsersManager::share().setUserReprovince(cityValue_);
}

void UserRequirement::intOptionsPanel(const QStringList& list, const QString& title) {
    OptionsPanelRemove();
    // An empty list opens no panel once the old one is dismissed.
    if (list.isEmpty()) {
        return;
    }
    blurView_ = OptionsPanelView::showAtBottom(*view(), this, list, title);
}

void UserRequirement::OptionsPanelRemove() {
    OptionsPanelView::dismiss(blurView_);
}

QString UserRequirement::valueText(int row) const {
    // viewIfLoaded does not force the view to load; before the view loads, the text is empty.
    auto* label = dynamic_cast<Label*>(
        viewIfLoaded() ? viewIfLoaded()->viewWithTag(kValueTagBase + row) : nullptr);
    return label ? label->text() : QString();
}

void UserRequirement::didSelectValue(const QString& value) {
    const int row = segmentedIndex_;
    // Values that arrive while segmentedIndex_ is still 0, before any row was chosen, are dropped.
    if (row < 1 || row > kRows) {
        return;
    }
    if (auto* label = dynamic_cast<Label*>(view()->viewWithTag(kValueTagBase + row))) {
        label->setText(value);
    }
    UsersManager& users = UsersManager::share();
    switch (row) {
        case 1:
            users.setUserReage(value);
            break;
        case 2:
            users.setUserReprovince(value);
            break;
        case 3:
            users.setUserReheight(value);
            break;
        case 4:
            users.setUserReeducation(value);
            break;
        // Row 5, income, falls to the default; the range check above keeps other numbers out.
        default:
            users.setUserReincome(value);
            break;
    }
    OptionsPanelRemove();
}

void UserRequirement::didSelectRowValue(const QString& value, qint64 row, qint64 component) {
    // Wheel movements are only logged; a choice counts when didSelectValue reports it.
    qCDebug(lcApp) << "requirements: wheel at" << value << row << component;
}

void UserRequirement::saveBtnClick() {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Both keys are set to their own names and work as flags raised for the discovery lists to
    // reload.
    defaults.setString(QStringLiteral("updateData"), QStringLiteral("updateData"));
    defaults.setString(QStringLiteral("updateData2"), QStringLiteral("updateData2"));
    // Sends the requirements part as the record holds it now, which is what the rows show.
    UsersManager::share().updateUser(UsersManager::ProfilePart::Requirements);
}

void UserRequirement::backClick() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}
