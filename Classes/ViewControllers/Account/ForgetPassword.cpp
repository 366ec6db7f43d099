/*
 * Screen that asks for a password to be sent by SMS to a registered mobile number. loadView builds
 * a rounded white panel with an intro, the number field, a tappable coloured view acting as the
 * request button, and a label for messages. A tap on that view sends the number. On success the
 * view is disabled and a repeating one-second timer counts down from kRestSeconds in its label,
 * re-enabling it at zero. buttonGetMobile, timeFireMethod and stopCountdown share countDownTime_
 * and countDownTimer_, and every message goes into alertLabel_ behind the friendly-hint prefix.
 */
#include "ViewControllers/Account/ForgetPassword.h"

#include "App/AppManager.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Label;
using platform::TextField;
using platform::View;

namespace {

// Shown on the request view once the countdown ends, in place of the first title.
const QString kAgain = QStringLiteral("重新获取");
const QString kNetworkFailure = QStringLiteral("网络异常");

// Puts the fixed hint prefix in front of every message this screen shows.
QString friendlyHint(const QString& text) {
    return QStringLiteral("友情提示：%1").arg(text);
}

}  // namespace

void ForgetPassword::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<ForgetPassword>(); });
}

void ForgetPassword::loadView() {
    const QRectF bounds = screenBounds();
    const double width = bounds.width();
    auto root = View::make(bounds);
    // A tap anywhere ends editing. Not cancelling touches lets the same tap still reach the field
    // and the request view.
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    endEditing->setCancelsTouchesInView(false);
    root->addGestureRecognizer(endEditing);

    mainView_ = View::make(QRectF(10, 84, width - 20, 150));
    mainView_->setBackgroundColor(Qt::white);
    root->addSubview(mainView_);
    auto intro = View::make<Label>(QRectF(15, 10, width - 50, 40));
    intro->setText(QStringLiteral("请输入注册时绑定的手机号码，密码将以短信发送到该手机。"));
    intro->setNumberOfLines(0);
    intro->setFont(platform::Font::systemFont(13));
    intro->setTextColor(QColor(0x66, 0x66, 0x66));
    mainView_->addSubview(intro);
    // On a 375-wide screen the field spans x 15 to 230 and the request view x 240 to 340 inside
    // the panel, leaving a 10-point gap between them.
    textFieldMobile_ = View::make<TextField>(QRectF(15, 56, width - 160, 40));
    textFieldMobile_->setPlaceholder(QStringLiteral("请输入手机号"));
    textFieldMobile_->setBorderStyle(TextField::BorderStyle::RoundedRect);
    platform::Accessibility::setIdentifier(*textFieldMobile_, QStringLiteral("forget.mobile"));
    mainView_->addSubview(textFieldMobile_);

    getPsswordView_ = View::make(QRectF(width - 135, 56, 100, 40));
    getPsswordView_->setBackgroundColor(UIColor::yf_mainColor());
    getPsswordView_->setCornerRadius(4);
    platform::Accessibility::setIdentifier(*getPsswordView_, QStringLiteral("forget.request"));
    mainView_->addSubview(getPsswordView_);
    getPasswordLabel_ = View::make<Label>(QRectF(0, 0, 100, 40));
    getPasswordLabel_->setText(QStringLiteral("获取密码"));
    getPasswordLabel_->setTextColor(Qt::white);
    getPasswordLabel_->setFont(platform::Font::systemFont(15));
    getPasswordLabel_->setTextAlignment(platform::TextAlignment::Center);
    getPsswordView_->addSubview(getPasswordLabel_);

    alertLabel_ = View::make<Label>(QRectF(15, 104, width - 50, 40));
    alertLabel_->setNumberOfLines(0);
    alertLabel_->setFont(platform::Font::systemFont(13));
    alertLabel_->setTextColor(UIColor::yf_mainColor());
    platform::Accessibility::setIdentifier(*alertLabel_, QStringLiteral("forget.alert"));
    mainView_->addSubview(alertLabel_);
    setView(root);
}

void ForgetPassword::viewDidLoad() {
    setTitle(QStringLiteral("找回密码"));
    // Called directly so the navigation bar is styled and shown from the moment the view loads; it
    // runs again when the screen appears.
    viewWillAppear(false);
    view()->setBackgroundColor(QColor(235, 235, 235));
    textFieldMobile_->setKeyboardType(platform::KeyboardType::NumberPad);
    mainView_->setClipsToBounds(true);
    mainView_->setCornerRadius(8);
    // The tap on the request view is attached here, after loadView has created it.
    getPsswordView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { buttonGetMobile(); }));
}

void ForgetPassword::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColorTranslucent(nav);
        nav->navigationBar().setTitleColor(Qt::white);
        nav->setNavigationBarHidden(false, false);
    }
}

void ForgetPassword::showAlert(const QString& text) {
    alertLabel_->setText(friendlyHint(text));
}

void ForgetPassword::buttonGetMobile() {
    const QString mobile = textFieldMobile_->text();
    // Only an empty field is refused here; otherwise the number goes to the server as typed.
    if (mobile.isEmpty()) {
        showAlert(QStringLiteral("请填写手机号"));
        return;
    }
    view()->endEditing();
    Parameters parameters;
    parameters.insert(QStringLiteral("mobile"), mobile);
    HttpClientUtil::getMobilePassword(
        parameters, platform::boundTo(this, [this](std::optional<ModeBase> answer,
                                                   std::optional<ApiError> error) {
            if (error || !answer) {
                showAlert(kNetworkFailure);
                return;
            }
            // The server's reason is shown whatever the error code, so a success message appears
            // as well.
            showAlert(answer->error_reason);
            // A nonzero code starts no countdown and leaves the view tappable.
            if (answer->error != 0) {
                return;
            }
            countDownTime_ = kRestSeconds;
            getPsswordView_->setUserInteractionEnabled(false);
            // Any running timer is stopped first, so at most one countdown ticks.
            stopCountdown();
            countDownTimer_ =
                scheduleTimer(1.0, true, [this](platform::Timer&) { timeFireMethod(); });
        }));
}

void ForgetPassword::timeFireMethod() {
    // Decrements before showing, so a start of 3 shows 2, 1, then the retry text as the count
    // reaches 0.
    --countDownTime_;
    getPasswordLabel_->setText(QString::number(countDownTime_));
    if (countDownTime_ <= 0) {
        stopCountdown();
        getPasswordLabel_->setText(kAgain);
        getPsswordView_->setUserInteractionEnabled(true);
    }
}

// Does nothing when no timer is running; after a stop, the reset lets the next start see no timer.
void ForgetPassword::stopCountdown() {
    if (countDownTimer_) {
        countDownTimer_->invalidate();
        countDownTimer_.reset();
    }
}
