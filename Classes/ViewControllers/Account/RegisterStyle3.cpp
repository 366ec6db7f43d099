/*
 * Builds a profile form: a nickname field, five choice rows driven by the `kChoices` table, and a
 * save button. Tapping a row looks up its `Choice` by tag, records the choice's `fieldIndex` in
 * `segmentedIndex_` and opens an `OptionsPanelView` with that choice's list. When the panel
 * reports a value, `didSelectValue` uses `segmentedIndex_` to decide which row label and which
 * `ModeUser` field receive it, then dismisses the panel. `chooseBtn` must therefore come before
 * `didSelectValue`. Saving copies the nickname into the owner record, calls `updateUser` and
 * passes the navigation controller on to `AppManager`.
 */
#include "ViewControllers/Account/RegisterStyle3.h"

#include "App/AppManager.h"
#include "Core/Log.h"
#include "Models/ModeUser.h"
#include "Network/Constants.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TextField.h"
#include "Session/UsersManager.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// `fieldIndex` runs from 2 to 6 and locates the row's label as `labels_[fieldIndex - 2]`. `tag`
// identifies the row button, and `field` is the record member that receives the picked value.
struct Choice {
    int tag;
    const char* caption;
    const char* title;
    QStringList (*list)();
    int fieldIndex;
    QString ModeUser::*field;
};

// The order of this table is the order of the rows from top to bottom. Each `fieldIndex` equals
// the position plus 2, which `rowLabel` relies on.
const std::array<Choice, 5> kChoices{{
    {200, "身高", "请选择身高", &Constants::get_ARRAY_HEIGHT_MAN, 2, &ModeUser::height},
    {300, "体重", "请选择体重", &Constants::get_ARRAY_WEIGHT_MAN, 3, &ModeUser::weight},
    {400, "学历", "请选择学历", &Constants::get_ARRAY_EDUCATION, 4, &ModeUser::education},
    {500, "职业", "请选择职业", &Constants::get_ARRAY_OCCUPATION, 5, &ModeUser::occupation},
    {600, "收入", "请选择收入", &Constants::get_ARRAY_INCOME, 6, &ModeUser::income},
}};

// A linear search over the five entries. It returns null for any tag not in the table.
const Choice* choiceByTag(int tag) {
    for (const Choice& choice : kChoices) {
        if (choice.tag == tag) {
            return &choice;
        }
    }
    return nullptr;
}

}  // namespace

// The panel may still be on screen, so its delegate is cleared to stop it calling back into this
// destroyed controller.
RegisterStyle3::~RegisterStyle3() {
    if (optionsPanel_) {
        optionsPanel_->setDelegate(nullptr);
    }
}

void RegisterStyle3::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<RegisterStyle3>(); });
}

void RegisterStyle3::viewDidLoad() {
    setTitle(QStringLiteral("注册"));
    // With no left item and the back button hidden, the navigation bar offers no way back from
    // this screen.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColor(nav);
        nav->navigationBar().setTitleColor(Qt::white);
        nav->navigationBar().setTintColor(Qt::white);
    }
    const double width = view()->bounds().width();
    view()->setBackgroundColor(platform::TableView::groupedBackgroundColor());
    buildRows(width);
    // A tap anywhere closes the keyboard. Because touches are not cancelled, the same tap still
    // reaches the row buttons underneath.
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { exitKeyboard(); });
    endEditing->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(endEditing);
}

void RegisterStyle3::buildRows(double width) {
    textFieldNickName_ = View::make<platform::TextField>(QRectF(15, 16, width - 30, 40));
    textFieldNickName_->setBorderStyle(platform::TextField::BorderStyle::RoundedRect);
    textFieldNickName_->setPlaceholder(QStringLiteral("请输入昵称"));
    textFieldNickName_->setPlaceholderColor(Qt::black);
    textFieldNickName_->addTarget(platform::ControlEventEditingDidEndOnExit,
                                  [this](platform::Control&) { exitKeyboard(); });
    platform::Accessibility::setIdentifier(*textFieldNickName_, QStringLiteral("register3.nick"));
    view()->addSubview(textFieldNickName_);
    // Rows are 44 high and 45 apart: y 66, 111, 156, 201 and 246. After the loop y is 291, so the
    // save button sits at 306.
    double y = 66;
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        const Choice& choice = kChoices.at(i);
        auto row = View::make<Button>();
        row->setFrame(QRectF(0, y, width, 44));
        row->setBackgroundColor(Qt::white);
        row->setTag(choice.tag);
        platform::Accessibility::setIdentifier(
            *row, QStringLiteral("register3.choice%1").arg(choice.tag));
        row->addTarget(platform::ControlEventTouchUpInside,
                       [this, tag = choice.tag](platform::Control&) { chooseBtn(tag); });
        auto caption = View::make<Label>(QRectF(15, 12, 60, 20));
        caption->setText(QString::fromUtf8(choice.caption));
        // The labels take no touches, so a tap on them reaches the row button.
        caption->setUserInteractionEnabled(false);
        row->addSubview(caption);
        auto value = View::make<Label>(QRectF(90, 12, width - 110, 20));
        value->setTextAlignment(platform::TextAlignment::Right);
        value->setTextColor(QColor(120, 120, 120));
        value->setText(QStringLiteral("请选择"));
        value->setUserInteractionEnabled(false);
        row->addSubview(value);
        // The label is stored in loop order, which matches `fieldIndex - 2`.
        labels_.at(i) = value;
        view()->addSubview(row);
        y += 45;
    }
    buttonSave_ = View::make<Button>();
    buttonSave_->setFrame(QRectF(15, y + 15, width - 30, 44));
    buttonSave_->setBackgroundColor(QColor(223, 33, 79, 230));
    buttonSave_->setCornerRadius(3);
    buttonSave_->setClipsToBounds(true);
    buttonSave_->setTitle(QStringLiteral("保存"));
    buttonSave_->setTitleColor(Qt::white);
    platform::Accessibility::setIdentifier(*buttonSave_, QStringLiteral("register3.save"));
    buttonSave_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { onClickSave(); });
    view()->addSubview(buttonSave_);
}

platform::Label* RegisterStyle3::rowLabel(int fieldIndex) const {
    // Any index outside 2 to 6 gives null. `segmentedIndex_` starts at 0, so no row corresponds
    // until a choice is made.
    if (fieldIndex < 2 || fieldIndex > 6) {
        return nullptr;
    }
    return labels_.at(static_cast<std::size_t>(fieldIndex - 2)).get();
}

void RegisterStyle3::chooseBtn(int tag) {
    // The keyboard and any open panel are closed first, so at most one panel is shown.
    exitKeyboard();
    OptionsPanelRemove();
    const Choice* choice = choiceByTag(tag);
    // For an unknown tag the earlier panel is still dismissed, but nothing new opens.
    if (!choice) {
        return;
    }
    // This remembers which field the panel's answer belongs to.
    segmentedIndex_ = choice->fieldIndex;
    intOptionsPanel(choice->list(), QString::fromUtf8(choice->title));
}

void RegisterStyle3::intOptionsPanel(const QStringList& options, const QString& title) {
    // The panel is kept so it can be dismissed later and its delegate cleared in the destructor.
    optionsPanel_ = OptionsPanelView::showAtBottom(*view(), this, options, title);
}

void RegisterStyle3::OptionsPanelRemove() {
    OptionsPanelView::dismiss(optionsPanel_);
}

void RegisterStyle3::didSelectValue(const QString& value) {
    // Field indexes are unique, so at most one choice matches. While `segmentedIndex_` is 0, none
    // matches and only the dismissal happens.
    for (const Choice& choice : kChoices) {
        if (choice.fieldIndex != segmentedIndex_) {
            continue;
        }
        rowLabel(choice.fieldIndex)->setText(value);
        // The row label updates even without a signed-in member. The record is written only when
        // one exists.
        if (ModeUser* member = UsersManager::share().getUserOwner()) {
            member->*choice.field = value;
        }
    }
    OptionsPanelRemove();
}

void RegisterStyle3::didSelectRowValue(const QString& value, qint64 row, qint64) {
    // Row callbacks are only logged. The value takes effect through `didSelectValue`.
    qCDebug(lcUi) << "option row" << row << value;
}

void RegisterStyle3::onClickSave() {
    UsersManager& users = UsersManager::share();
    // The nickname is stored as typed, with no blank check. `updateUser` and the transfer run
    // whether or not there is an owner record.
    if (ModeUser* member = users.getUserOwner()) {
        member->nickname = textFieldNickName_->text();
    }
    users.updateUser();
    AppManager::share().transferUpdateAvatarRegister(navigationController());
}

void RegisterStyle3::exitKeyboard() {
    textFieldNickName_->resignFirstResponder();
}
