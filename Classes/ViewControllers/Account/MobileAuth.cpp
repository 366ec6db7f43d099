/*
 * Runs the mobile number check in two steps: `requestCode` asks the server to send a code to the
 * typed number, and `checkCode` sends the number with the typed code. `mainView` builds the two
 * fields and two tagged buttons, which both go through `btnClick` and are told apart by tag. After
 * an accepted request, `countDownTimer_` calls `timeFireMethod` each second, which counts
 * `countDownTime_` down in `authStr_` and re-enables the request button at zero. Server answers
 * come back through `boundTo`, so they are tied to this screen.
 */
#include "ViewControllers/Account/MobileAuth.h"

#include "App/FrameNotices.h"
#include "Models/ModeBase.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "UIExtensions/Dialog/UserDefinedAlert.h"
#include "UIExtensions/Show.h"

using platform::Button;
using platform::Label;
using platform::TextField;
using platform::View;

namespace {

const QString kNetworkFailure = QStringLiteral("网络异常");
// Image name used as the background of both buttons.
const QString kRecordButton = QStringLiteral("__faceemoji_voice_rcd_btn_nor");

std::shared_ptr<TextField> field(const QRectF& frame, const QString& placeholder, const char* id) {
    auto text = View::make<TextField>(frame);
    text->setBorderStyle(TextField::BorderStyle::RoundedRect);
    text->setPlaceholder(placeholder);
    // Both fields take digits, so the number pad is set here for each.
    text->setKeyboardType(platform::KeyboardType::NumberPad);
    platform::Accessibility::setIdentifier(*text, QLatin1String(id));
    return text;
}

std::shared_ptr<Label> label(const QRectF& frame, const QString& text, double size) {
    auto made = View::make<Label>(frame);
    made->setText(text);
    made->setTextColor(Qt::black);
    made->setFont(platform::Font::systemFont(size));
    return made;
}

}  // namespace

MobileAuth::MobileAuth() {
    // The tab bar stays down while the screen is on its navigation stack.
    setHidesBottomBarWhenPushed(true);
}

void MobileAuth::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<MobileAuth>(); });
}

platform::Image MobileAuth::imageWithColor(const QColor& color) {
    return platform::Image::filled(color, QSizeF(1, 1));
}

void MobileAuth::viewWillAppear(bool) {
    FrameNotices::keepAway();
}

void MobileAuth::viewDidLoad() {
    setTitle(QStringLiteral("绑定手机"));
    styleNavigationBar();
    mainView();
    textField2_->setKeyboardType(platform::KeyboardType::NumberPad);
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    endEditing->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(endEditing);
}

void MobileAuth::styleNavigationBar() {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
        nav->navigationBar().setTitleColor(Qt::white);
        nav->navigationBar().setBackgroundImage(imageWithColor(QColor(223, 33, 79, 230)));
    }
}

void MobileAuth::mainView() {
    styleNavigationBar();
    const double width = screenBounds().width();
    view()->setBackgroundColor(QColor(235, 235, 235));
    auto explanation = label(
        QRectF(20, 80, width - 40, 80),
        QStringLiteral("为了更好的保护您的账号安全，建议您验证手机号码，方便在密码丢失或被盗后"
                       "及时找回，请确保你的手机号在身边，并能接收到短信."),
        15);
    explanation->setAlpha(0.6);
    explanation->setNumberOfLines(0);
    explanation->setLineBreakMode(platform::LineBreakMode::WordWrap);
    view()->addSubview(explanation);

    auto box = View::make(QRectF(10, 156, width - 20, 160));
    box->setBackgroundColor(Qt::white);
    view()->addSubview(box);
    textField1_ = field(QRectF(15, 10, width - 170, 40), QStringLiteral("请输入手机号码"),
                        "mobileAuth.mobile");
    box->addSubview(textField1_);
    // One image serves as the background of both buttons.
    const platform::Image buttonImage = platform::Image::named(kRecordButton);
    codeButton_ = View::make<Button>();
    codeButton_->setFrame(QRectF(width - 135, 9, 100, 44));
    codeButton_->setTag(kRequestTag);
    codeButton_->setBackgroundImage(buttonImage);
    codeButton_->setTitleColor(Qt::black);
    // The button carries no title of its own; `authStr_` inside it shows the text and the
    // countdown.
    codeButton_->setTitle(QString());
    platform::Accessibility::setIdentifier(*codeButton_, QStringLiteral("mobileAuth.request"));
    authStr_ = label(QRectF(2, 9, 100, 30), QStringLiteral("获取验证码"), 15);
    authStr_->setTextAlignment(platform::TextAlignment::Center);
    // Lets taps on the label fall through to the button under it.
    authStr_->setUserInteractionEnabled(false);
    codeButton_->addSubview(authStr_);
    box->addSubview(codeButton_);

    auto checkButton = View::make<Button>();
    checkButton->setFrame(QRectF(width - 135, 68, 100, 44));
    checkButton->setTag(kCheckTag);
    checkButton->setBackgroundImage(buttonImage);
    checkButton->setTitleColor(Qt::black);
    checkButton->setTitle(QStringLiteral("确认"));
    checkButton->titleLabel()->setFont(platform::Font::systemFont(15));
    platform::Accessibility::setIdentifier(*checkButton, QStringLiteral("mobileAuth.check"));
    box->addSubview(checkButton);
    for (Button* button : {codeButton_.get(), checkButton.get()}) {
        button->addTarget(platform::ControlEventTouchUpInside, [this](platform::Control& sender) {
            btnClick(static_cast<Button&>(sender));
        });
    }

    textField2_ =
        field(QRectF(15, 70, width - 170, 40), QStringLiteral("请输入验证码"), "mobileAuth.code");
    box->addSubview(textField2_);
    // With x = (width−220)/2 and width 200, the hint's centre is width/2−10, which is the centre
    // of the box placed at x 10 with width width−20.
    auto hint = label(QRectF((width - 220) * 0.5, 120, 200, 20),
                      QStringLiteral("2分钟未收到，请重新获取"), 14);
    hint->setAlpha(0.7);
    hint->setTextAlignment(platform::TextAlignment::Center);
    box->addSubview(hint);
    alert_ = View::make<UserDefinedAlert>();
}

void MobileAuth::btnClick(Button& sender) {
    if (sender.tag() == kRequestTag) {
        requestCode();
    } else if (sender.tag() == kCheckTag) {
        checkCode();
    }
}

void MobileAuth::requestCode() {
    // An empty number shows a toast and sends no request.
    if (textField1_->text().isEmpty()) {
        Show::showNotification(this, QStringLiteral("请填写手机号"));
        return;
    }
    Parameters parameters;
    parameters.insert(QStringLiteral("mobile"), textField1_->text());
    HttpClientUtil::mobileAuth(
        parameters, platform::boundTo(this, [this](std::optional<ModeBase> answer,
                                                   std::optional<ApiError> error) {
            if (error || !answer) {
                Show::showNotification(this, kNetworkFailure);
                return;
            }
            // The server's reason is shown for every answered request, accepted or not.
            Show::showNotification(this, answer->error_reason);
            if (answer->error != 0) {
                return;
            }
            // The button stays disabled until the countdown reaches zero.
            codeButton_->setEnabled(false);
            countDownTime_ = kRestSeconds;
            // Stops any earlier timer so that two timers never tick the same counter.
            if (countDownTimer_) {
                countDownTimer_->invalidate();
            }
            countDownTimer_ =
                scheduleTimer(1.0, true, [this](platform::Timer&) { timeFireMethod(); });
        }));
}

// Decrements before showing, so from 60 the first tick shows 59 and the 60th tick reaches 0.
void MobileAuth::timeFireMethod() {
    --countDownTime_;
    authStr_->setText(QString::number(countDownTime_));
    if (countDownTime_ <= 0) {
        // At zero the timer is stopped and released, and "0" is at once replaced by the retry
        // text.
        countDownTimer_->invalidate();
        countDownTimer_.reset();
        authStr_->setText(QStringLiteral("重新获取"));
        // Finds the request button by its tag through the view tree; if no view has that tag, or
        // it is not a control, the button stays disabled.
        if (View* button = view()->viewWithTag(kRequestTag)) {
            if (auto* control = dynamic_cast<platform::Control*>(button)) {
                control->setEnabled(true);
            }
        }
    }
}

void MobileAuth::checkCode() {
    // Only the code is checked for emptiness; the number field is sent as it is.
    if (textField2_->text().isEmpty()) {
        Show::showNotification(this, QStringLiteral("请输入验证码"));
        return;
    }
    Parameters parameters;
    parameters.insert(QStringLiteral("mobile"), textField1_->text());
    parameters.insert(QStringLiteral("verify_code"), textField2_->text());
    HttpClientUtil::mobileVerifyCode(parameters,
                                     platform::boundTo(this, [this](std::optional<ModeBase> answer,
                                                                    std::optional<ApiError> error) {
                                         if (error || !answer) {
                                             Show::showNotification(this, kNetworkFailure);
                                             return;
                                         }
                                         // Pops the screen only when `error` is 1; the reason
                                         // toast below is shown in every answered case, after the
                                         // pop is started.
                                         if (answer->error == 1) {
                                             if (auto* nav = navigationController()) {
                                                 nav->popViewController(true);
                                             }
                                         }
                                         Show::showNotification(this, answer->error_reason);
                                     }));
}

// Removes the current alert from its parent view, if it has one, and replaces it with a new
// unshown alert.
void MobileAuth::performDismiss() {
    if (alert_) {
        alert_->removeFromSuperview();
    }
    alert_ = View::make<UserDefinedAlert>();
}
