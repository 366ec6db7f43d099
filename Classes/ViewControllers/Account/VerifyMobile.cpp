/*
 * Builds the phone verification screen in code and runs its two requests. The code button sends
 * the typed mobile, and an accepted answer locks the button and starts a one-second repeating
 * timer that counts second_ down in the button's label until it unlocks. The register button sends
 * the device number, channel, sex_, age_, the mobile last sent for a code and the typed code
 * through the users manager under a progress box; an accepted sign-up opens the profile questions.
 * Refusals show the server's reason, and network errors show a fixed message.
 */
#include "ViewControllers/Account/VerifyMobile.h"

#include "App/AppManager.h"
#include "App/NotifyManager.h"
#include "Core/AppConfig.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::Label;
using platform::TextField;
using platform::View;

namespace {

// Shown for any transport error of either request.
const QString kNetworkFailure = QStringLiteral("网络异常");
// The code button's resting label, put back when the countdown ends.
const QString kReady = QStringLiteral("免费获取验证码");

// Both fields get the number pad; the caller passes the frame.
std::shared_ptr<TextField> field(const QRectF& frame, const QString& placeholder, const char* id) {
    auto text = View::make<TextField>();
    text->setFrame(frame);
    text->setPlaceholder(placeholder);
    text->setBorderStyle(TextField::BorderStyle::RoundedRect);
    text->setKeyboardType(platform::KeyboardType::NumberPad);
    text->setBackgroundColor(Qt::white);
    platform::Accessibility::setIdentifier(*text, QLatin1String(id));
    return text;
}

}  // namespace

void VerifyMobile::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<VerifyMobile>(); });
}

void VerifyMobile::loadView() {
    const QRectF bounds = screenBounds();
    const double width = bounds.width();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    // A touch on the background closes the keyboard; the fields and buttons
    // keep their own touches.
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    endEditing->setCancelsTouchesInView(false);
    root->addGestureRecognizer(endEditing);

    // Spans the width less 15-point margins and wraps to as many lines as needed; its text is set
    // in viewDidLoad.
    tipsLabel_ = View::make<Label>(QRectF(15, 74, width - 30, 80));
    tipsLabel_->setNumberOfLines(0);
    tipsLabel_->setFont(platform::Font::systemFont(14));
    tipsLabel_->setTextColor(QColor(0x55, 0x55, 0x55));
    root->addSubview(tipsLabel_);

    // Leaves 125 points on the right for the 100-point code button and margins; for example, on a
    // 375-wide view the field is 235 wide and the button starts at 260.
    mobileField_ =
        field(QRectF(15, 164, width - 140, 40), QStringLiteral("请输入手机号"), "verify.mobile");
    root->addSubview(mobileField_);
    getVerifyButton_ = View::make<Button>();
    getVerifyButton_->setFrame(QRectF(width - 115, 164, 100, 40));
    getVerifyButton_->setBackgroundColor(Qt::white);
    platform::Accessibility::setIdentifier(*getVerifyButton_, QStringLiteral("verify.getCode"));
    getVerifyButton_->addTarget(platform::ControlEventTouchUpInside,
                                [this](platform::Control&) { getVerifyCode(); });
    root->addSubview(getVerifyButton_);
    // The countdown lives in a label inside the button rather than in its title; the label ignores
    // touches so taps reach the button.
    secondLabel_ = View::make<Label>(QRectF(0, 0, 100, 40));
    secondLabel_->setText(kReady);
    secondLabel_->setFont(platform::Font::systemFont(13));
    secondLabel_->setTextColor(UIColor::yf_mainColor());
    secondLabel_->setTextAlignment(platform::TextAlignment::Center);
    secondLabel_->setUserInteractionEnabled(false);
    getVerifyButton_->addSubview(secondLabel_);

    verifyField_ =
        field(QRectF(15, 214, width - 30, 40), QStringLiteral("请输入验证码"), "verify.code");
    root->addSubview(verifyField_);
    verifyButton_ = View::make<Button>();
    verifyButton_->setFrame(QRectF(15, 274, width - 30, 44));
    verifyButton_->setTitle(QStringLiteral("注册"));
    verifyButton_->setTitleColor(Qt::white);
    platform::Accessibility::setIdentifier(*verifyButton_, QStringLiteral("verify.register"));
    verifyButton_->addTarget(platform::ControlEventTouchUpInside,
                             [this](platform::Control&) { userRegister(); });
    root->addSubview(verifyButton_);
    setView(root);
}

void VerifyMobile::viewDidLoad() {
    setTitle(QStringLiteral("手机认证"));
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    // The tips text takes the configured display name.
    tipsLabel_->setText(
        QStringLiteral("       %1是一款正规婚恋交友产品。通过本产品认识异性需要验证您的身份,"
                       "请输入您的手机号并验证:")
            .arg(AppConfig::instance().displayName()));
    verifyButton_->setCornerRadius(7);
    verifyButton_->setBackgroundColor(QColor(223, 33, 79));
    getVerifyButton_->setCornerRadius(2);
    getVerifyButton_->setBorderWidth(0.5);
    getVerifyButton_->setBorderColor(Qt::lightGray);
}

// Reapplies the translucent bar on every appearance.
void VerifyMobile::viewWillAppear(bool) {
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
}

void VerifyMobile::getVerifyCode() {
    view()->endEditing();
    // Keeps the mobile sent for a code; userRegister sends this copy, not what the field holds
    // later.
    mobile_ = mobileField_->text();
    Parameters parameters;
    parameters.insert(QStringLiteral("mobile"), mobile_);
    HttpClientUtil::verifyCode(
        parameters, platform::guarded(lifetime().token(), [this](std::optional<ModeUser> answer,
                                                                 std::optional<ApiError> error) {
            if (error) {
                Show::showNotification(this, kNetworkFailure);
                return;
            }
            if (!answer) {
                return;
            }
            // The server's reason is shown for acceptances as well as refusals.
            Show::showNotification(this, answer->error_reason);
            if (answer->error < 0) {
                return;
            }
            // The button is locked, second_ reset and any running countdown stopped before a new
            // one starts, so a second accepted code never leaves two timers running.
            getVerifyButton_->setUserInteractionEnabled(false);
            second_ = kResendSeconds;
            stopCountdown();
            timer_ = scheduleTimer(1.0, true, [this](platform::Timer&) { count(); });
        }));
}

void VerifyMobile::count() {
    // Subtracts the timer's interval, or 1 with no timer, and truncates; starting from 3, the
    // ticks show 2 and 1, and the third tick unlocks the button and restores the resting label.
    second_ = int(second_ - (timer_ ? timer_->interval() : 1.0));
    secondLabel_->setText(QStringLiteral("%1秒之后重发").arg(second_));
    if (second_ <= 0) {
        getVerifyButton_->setUserInteractionEnabled(true);
        secondLabel_->setText(kReady);
        stopCountdown();
    }
}

// Invalidates and then resets, so the timer stops firing and count sees no timer; does nothing
// when none runs.
void VerifyMobile::stopCountdown() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void VerifyMobile::userRegister() {
    // Ends editing first so the code field's text is final before it is read.
    view()->endEditing();
    Parameters parameters;
    const QString deviceNo = UsersManager::share().getActive();
    // A null device number or mobile leaves its key out; an empty but non-null one is still sent.
    if (!deviceNo.isNull()) {
        parameters.insert(QStringLiteral("device_no"), deviceNo);
    }
    parameters.insert(QStringLiteral("fr"), AppConfig::instance().channel());
    parameters.insert(QStringLiteral("sex"), sex_);
    parameters.insert(QStringLiteral("age"), age_);
    if (!mobile_.isNull()) {
        parameters.insert(QStringLiteral("mobile"), mobile_);
    }
    parameters.insert(QStringLiteral("verify_code"), verifyField_->text());
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    NotifyManager::share().reset();
    // The session keeps an accepted sign-up even when the visitor went back
    // before the answer came: the server has made the account by then.
    UsersManager::share().mobileRegister(
        parameters, platform::boundTo(this, [this, box](std::optional<ModeUser> answer,
                                                        std::optional<ApiError> error) {
            // The box goes away on every answer before anything else is shown.
            box->hide(true);
            box->removeFromView();
            if (error) {
                Show::showNotification(this, kNetworkFailure);
                return;
            }
            if (answer) {
                handleSignUp(*answer);
            }
        }));
}

void VerifyMobile::handleSignUp(const ModeUser& answer) {
    // A refusal shows its reason and the visitor stays to retry; an acceptance only opens the
    // profile questions from this screen's navigation controller.
    if (answer.error < 0) {
        Show::showNotification(this, answer.error_reason);
        return;
    }
    AppManager::share().transferRegisterQuestion(navigationController());
}
