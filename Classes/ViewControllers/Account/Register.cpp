/*
 * Builds the sign-up screen in code and sends the sign-up request. The screen has an age label, an
 * age picker from 18 to 65, one button per sex and an agreement row. The controller is its own
 * picker data source and delegate and keeps the picked age, without the 岁 suffix, in age_. A sex
 * button stores sex_ and posts the channel, sex, age and, when the session has one, a device
 * number. The answer then finishes sign-up, pushes mobile verification or shows the server's
 * reason.
 */
#include "ViewControllers/Account/Register.h"

#include "App/AppManager.h"
#include "App/NotifyManager.h"
#include "Core/AppConfig.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Account/ProtocolForUser.h"
#include "ViewControllers/Account/SignUpSteps.h"
#include "ViewControllers/Account/VerifyMobile.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// Both ends are included, giving 65 - 18 + 1 = 48 rows, where row r stands for age 18 + r.
constexpr int kYoungest = 18;
constexpr int kOldest = 65;

// Gives the two sex buttons a shared look; the caller sets the frame and the target.
std::shared_ptr<Button> signUpButton(const QString& title, const QColor& colour, const char* id) {
    auto button = View::make<Button>();
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(colour);
    button->setCornerRadius(6);
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

void Register::registerScene() {
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<Register>(); });
}

void Register::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    const double width = bounds.width();
    // The view lies below the opaque navigation bar.
    const double pickerHeight = platform::PickerView::kDefaultHeight;

    // Rows stack downward: the label at 20–50, the picker from 54, the sex buttons 20 below the
    // picker and the agreement row 60 below the buttons' top.
    labelAge_ = View::make<Label>(QRectF(20, 20, width - 40, 30));
    labelAge_->setText(QStringLiteral("请选择年龄"));
    labelAge_->setTextColor(QColor(0x55, 0x55, 0x55));
    labelAge_->setFont(platform::Font::systemFont(16));
    labelAge_->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(labelAge_);

    mypickerView_ = View::make<platform::PickerView>(QRectF(0, 54, width, pickerHeight));
    mypickerView_->setDataSource(this);
    mypickerView_->setDelegate(this);
    platform::Accessibility::setIdentifier(*mypickerView_, QStringLiteral("register.age"));
    root->addSubview(mypickerView_);

    const double buttonsTop = 54 + pickerHeight + 20;
    // Three 20-point margins (left, between, right) share the width. At width 375 each button is
    // 157.5 wide, and the woman's starts at 197.5 and ends 20 short of the edge.
    const double buttonWidth = (width - 60) / 2;
    buttonRegisterMan_ =
        signUpButton(QStringLiteral("我是男生"), QColor(0x3B, 0x8F, 0xE8), "register.man");
    buttonRegisterMan_->setFrame(QRectF(20, buttonsTop, buttonWidth, 44));
    buttonRegisterMan_->addTarget(platform::ControlEventTouchUpInside,
                                  [this](platform::Control&) { registerMan(); });
    root->addSubview(buttonRegisterMan_);
    buttonRegisterWoman_ =
        signUpButton(QStringLiteral("我是女生"), QColor(0xEE, 0x77, 0x99), "register.woman");
    buttonRegisterWoman_->setFrame(QRectF(40 + buttonWidth, buttonsTop, buttonWidth, 44));
    buttonRegisterWoman_->addTarget(platform::ControlEventTouchUpInside,
                                    [this](platform::Control&) { registerWoman(); });
    root->addSubview(buttonRegisterWoman_);

    const double agreementTop = buttonsTop + 60;
    btnBox_ = View::make<Button>();
    btnBox_->setFrame(QRectF(20, agreementTop, 24, 24));
    btnBox_->setTitle(QStringLiteral("☐"));
    // The selected state swaps the empty box for the ticked one, so selectedBox only has to flip
    // isSelected.
    btnBox_->setTitle(QStringLiteral("☑"), platform::ControlStateSelected);
    btnBox_->setTitleColor(QColor(0x88, 0x88, 0x88));
    platform::Accessibility::setIdentifier(*btnBox_, QStringLiteral("register.box"));
    btnBox_->addTarget(platform::ControlEventTouchUpInside,
                       [this](platform::Control&) { selectedBox(); });
    root->addSubview(btnBox_);
    auto link = View::make<Button>();
    // Starts right after the 24-point box and ends 20 short of the right edge, since 44 + (width -
    // 64) = width - 20.
    link->setFrame(QRectF(44, agreementTop, width - 64, 24));
    link->titleLabel()->setFont(platform::Font::systemFont(14));
    link->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Left);
    link->setTitle(QStringLiteral("同意《使用协议及隐私政策》"));
    link->setTitleColor(UIColor::yf_mainColor());
    platform::Accessibility::setIdentifier(*link, QStringLiteral("register.protocol"));
    link->addTarget(platform::ControlEventTouchUpInside,
                    [this](platform::Control&) { protocolForUser(); });
    root->addSubview(link);
    setView(root);
}

void Register::viewDidLoad() {
    setTitle(QStringLiteral("注册"));
    // The left slot stays empty and the back button is hidden; the right item hands over to login
    // through AppManager.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColor(nav);
        nav->navigationBar().setTitleColor(Qt::white);
        nav->navigationBar().setTintColor(Qt::white);
    }
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withTitle(
        QStringLiteral("登陆"), platform::BarButtonItem::Style::Plain, [this] { userLogin(); }));

    // Cleared before filling so the list holds exactly the 48 ages; reloadAllComponents then makes
    // the picker ask numberOfRows again.
    pickerViewData_.clear();
    for (int age = kYoungest; age <= kOldest; ++age) {
        pickerViewData_.append(QStringLiteral("%1岁").arg(age));
    }
    mypickerView_->reloadAllComponents();
    // age_ and kDefaultAgeRow must agree: row 6 is 18 + 6 = 24, the value that is sent if the
    // picker is never moved.
    age_ = QStringLiteral("24");
    mypickerView_->selectRow(kDefaultAgeRow, 0, true);
    // Replaces the pink given in loadView with the app's main colour.
    buttonRegisterWoman_->setBackgroundColor(UIColor::yf_mainColor());
    btnBox_->setSelected(false);
}

int Register::numberOfRows(platform::PickerView&, int) {
    return int(pickerViewData_.size());
}

QString Register::titleForRow(platform::PickerView&, int row, int) {
    // QStringList::value gives an empty string for a row outside the list instead of failing.
    return pickerViewData_.value(row);
}

View::Ptr Register::viewForRow(platform::PickerView&, int row, int, View::Ptr) {
    // Only row 0 ("18岁") gets a custom view, a red 21-point label; the picker is handed nullptr
    // for every other row.
    if (row != 0) {
        return nullptr;
    }
    auto label = View::make<Label>(QRectF(0, 0, 240, 40));
    label->setText(pickerViewData_.value(row));
    label->setTextColor(Qt::red);
    label->setFont(platform::Font::systemFont(21));
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

double Register::widthForComponent(platform::PickerView&, int component) {
    return component == 0 ? 240 : 40;
}

void Register::didSelectRow(platform::PickerView&, int row, int) {
    // For example, row 6 reads "24岁": the label shows it, and age_ becomes "24" once 岁 is removed.
    // A row out of range gives empty text and an empty age_.
    const QString text = pickerViewData_.value(row);
    labelAge_->setText(QStringLiteral("请选择年龄 : %1").arg(text));
    age_ = QString(text).remove(QStringLiteral("岁"));
}

void Register::registerMan() {
    signUp(QStringLiteral("1"));
}

void Register::registerWoman() {
    signUp(QStringLiteral("0"));
}

void Register::signUp(const QString& sex) {
    // sex_ must be set before registerMain, which reads it for the request and later passes it on
    // to VerifyMobile.
    sex_ = sex;
    NotifyManager::share().reset();
    registerMain();
}

void Register::selectedBox() {
    btnBox_->setSelected(!btnBox_->isSelected());
}

void Register::protocolForUser() {
    if (auto* nav = navigationController()) {
        nav->pushViewController(std::make_shared<ProtocolForUser>(), true);
    }
}

void Register::userLogin() {
    AppManager::share().transferUserLogin(navigationController());
}

void Register::registerMain() {
    Parameters parameters;
    parameters.insert(QStringLiteral("fr"), AppConfig::instance().channel());
    parameters.insert(QStringLiteral("sex"), sex_);
    parameters.insert(QStringLiteral("age"), age_);
    // Only a non-null device number is sent. QString::isNull is false for an empty but assigned
    // string, so an empty device_no can still go out.
    const QString deviceNo = UsersManager::share().getActive();
    if (!deviceNo.isNull()) {
        parameters.insert(QStringLiteral("device_no"), deviceNo);
    }
    // The overlay covers the view until the answer arrives; the callback keeps it alive by
    // capturing the shared pointer.
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    // Wrapping the callback with the screen's lifetime token is what drops late answers, which
    // lets the lambda use `this` without a check.
    HttpClientUtil::userRegister(
        parameters,
        platform::guarded(lifetime().token(), [this, box](std::optional<ModeUser> answer,
                                                          std::optional<ApiError> error) {
            // The overlay goes away before any outcome is handled, so an error, an answer or
            // neither all leave the screen usable.
            box->hide(true);
            box->removeFromView();
            if (error) {
                Show::showNotification(this, QStringLiteral("登陆失败，请检查网络"));
                return;
            }
            if (answer) {
                handleAnswer(*answer);
            }
        }));
}

void Register::handleAnswer(const ModeUser& answer) {
    // A negative error code means the server refused; its reason is shown as sent, and nothing is
    // pushed.
    if (answer.error < 0) {
        Show::showNotification(this, answer.error_reason);
        return;
    }
    // auth picks the next step. Absent or "none" finishes sign-up at once, and "mobile" pushes
    // VerifyMobile carrying the chosen age and sex. Any other value does nothing further.
    if (answer.auth.isNull() || answer.auth == QLatin1String("none")) {
        SignUpSteps::finish(*this, answer);
    } else if (answer.auth == QLatin1String("mobile")) {
        auto verify = std::make_shared<VerifyMobile>();
        verify->setAge(age_);
        verify->setSex(sex_);
        if (auto* nav = navigationController()) {
            nav->pushViewController(verify, true);
        }
    }
}
