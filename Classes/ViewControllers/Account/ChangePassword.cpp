/*
 * Builds the account page, in code, that shows the user's ID, a masked password and the bound
 * mobile number in three white rows. It lets the user change the password or the mobile. Tapping a
 * row unhides a box below the rows with a field, Cancel and OK. The password box checks the length
 * and sends the change through the user manager; its answer updates the masked texts. The mobile
 * box checks for eleven digits and writes the number onto the signed-in member, if any.
 * viewWillAppear moves everything below a translucent navigation bar.
 */
#include "ViewControllers/Account/ChangePassword.h"

#include <QRegularExpression>

#include "Models/ModeUser.h"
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
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::Label;
using platform::TextField;
using platform::View;

namespace {

// Rows step 45 points (44 + 1 gap) from 20, so they sit at 20, 65 and 110, and the boxes at 20 + 3
// × 45 + 15 = 170.
constexpr double kRowHeight = 44;
constexpr double kRowsTop = 20;
constexpr double kRowGap = 1;
constexpr int kRows = 3;
// The boxes open below the three rows, clear of the last one.
constexpr double kBoxTop = kRowsTop + kRows * (kRowHeight + kRowGap) + 15;
// How far viewWillAppear moves the content down when a translucent bar lies over it.
constexpr double kBarBottom = 64;
const QString kNetworkFailure = QStringLiteral("网络异常");

void name(View& view, const char* identifier) {
    platform::Accessibility::setIdentifier(view, QLatin1String(identifier));
}

// A white row with a title on the left; returns the value label on its right.
std::shared_ptr<Label> addRow(View& parent, double top, const QString& title, const char* id) {
    // The caption takes 80 points from x 15. The value label takes the rest, from x 95 up to 15
    // points short of the right edge (width − 110), and is right-aligned so that short values hug
    // that edge.
    const double width = parent.bounds().width();
    auto row = View::make(QRectF(0, top, width, kRowHeight));
    row->setBackgroundColor(Qt::white);
    auto caption = View::make<Label>(QRectF(15, 0, 80, kRowHeight));
    caption->setText(title);
    caption->setFont(platform::Font::systemFont(15));
    row->addSubview(caption);
    auto value = View::make<Label>(QRectF(95, 0, width - 110, kRowHeight));
    value->setFont(platform::Font::systemFont(15));
    value->setTextColor(QColor(0x66, 0x66, 0x66));
    value->setTextAlignment(platform::TextAlignment::Right);
    name(*value, id);
    row->addSubview(value);
    parent.addSubview(row);
    return value;
}

// Every box button sits at y 104 in its box, below the field that ends at 92. Callers choose x and
// width so that the two buttons split the box.
std::shared_ptr<Button> boxButton(const QString& title, double x, double width) {
    auto button = View::make<Button>();
    button->setFrame(QRectF(x, 104, width, 36));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(UIColor::yf_mainColor());
    button->setCornerRadius(5);
    return button;
}

}  // namespace

void ChangePassword::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<ChangePassword>(); });
}

// One bullet per character, so the rows show the password's length but not its text; an empty
// password gives an empty string.
QString ChangePassword::masked(const QString& password) {
    return QString(password.size(), QChar(0x2022));
}

// Matches exactly eleven ASCII digits and nothing else, so spaces, a leading plus or a country
// code fail. The expression is built once, on first use.
bool ChangePassword::isMobileNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{11}$"));
    return digits.match(text).hasMatch();
}

// Makes a hidden, rounded box 150 high at kBoxTop and hands its field back through `field`. The
// buttons call the given members on this screen. For a 375-point screen, the box is 335 wide and
// each button is (335 − 45) / 2 = 145: Cancel at x 15 and OK at 30 + 145 = 175, leaving 15 points
// at each side and between them. The caption is added first, which loadView relies on.
std::shared_ptr<View> ChangePassword::makeBox(const QString& title,
                                              std::shared_ptr<TextField>& field, const char* id,
                                              void (ChangePassword::*yes)(),
                                              void (ChangePassword::*cancel)()) {
    const double width = screenBounds().width() - 40;
    auto box = View::make(QRectF(20, kBoxTop, width, 150));
    box->setBackgroundColor(Qt::white);
    box->setCornerRadius(8);
    box->setBorderWidth(0.5);
    box->setBorderColor(Qt::lightGray);
    box->setHidden(true);
    auto caption = View::make<Label>(QRectF(15, 10, width - 30, 30));
    caption->setText(title);
    caption->setFont(platform::Font::systemFont(15));
    box->addSubview(caption);
    field = View::make<TextField>(QRectF(15, 52, width - 30, 40));
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    name(*field, (QByteArray(id) + ".field").constData());
    box->addSubview(field);
    const double buttonWidth = (width - 45) / 2;
    auto cancelButton = boxButton(QStringLiteral("取消"), 15, buttonWidth);
    cancelButton->setBackgroundColor(QColor(0xB5, 0xB5, 0xB5));
    name(*cancelButton, (QByteArray(id) + ".cancel").constData());
    cancelButton->addTarget(platform::ControlEventTouchUpInside,
                            [this, cancel](platform::Control&) { (this->*cancel)(); });
    box->addSubview(cancelButton);
    auto yesButton = boxButton(QStringLiteral("确定"), 30 + buttonWidth, buttonWidth);
    name(*yesButton, (QByteArray(id) + ".yes").constData());
    yesButton->addTarget(platform::ControlEventTouchUpInside,
                         [this, yes](platform::Control&) { (this->*yes)(); });
    box->addSubview(yesButton);
    return box;
}

// Everything goes into content_ rather than the root, so viewWillAppear can move it all at once.
// Both boxes are added after the rows, so they draw over the rows when shown.
void ChangePassword::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(235, 235, 235));
    content_ = View::make(bounds);
    root->addSubview(content_);
    View& content = *content_;
    userID_ = addRow(content, kRowsTop, QStringLiteral("账号ID"), "password.uid");
    userPassWord_ =
        addRow(content, kRowsTop + kRowHeight + kRowGap, QStringLiteral("密码"), "password.line");
    userTeleNumber_ = addRow(content, kRowsTop + 2 * (kRowHeight + kRowGap),
                             QStringLiteral("手机号"), "password.mobile");
    passWordView_ = makeBox(QString(), passWordField_, "password.box",
                            &ChangePassword::passWordViewYes, &ChangePassword::passWordViewCancel);
    // Takes the caption by position, since makeBox adds it first. The password box is built with
    // an empty caption that viewDidLoad fills with the current masked password.
    currentPassWordLabel_ = std::dynamic_pointer_cast<Label>(passWordView_->subviews().front());
    passWordField_->setSecureTextEntry(true);
    passWordField_->setPlaceholder(QStringLiteral("请输入新密码"));
    content.addSubview(passWordView_);
    teleNumberView_ = makeBox(QStringLiteral("请输入手机号码"), teleNumberField_, "mobile.box",
                              &ChangePassword::teleNumberYes, &ChangePassword::teleNumberCancle);
    teleNumberField_->setKeyboardType(platform::KeyboardType::NumberPad);
    content.addSubview(teleNumberView_);
    setView(root);
}

// The keyboard-hiding tap does not cancel touches, so taps on the rows and the box buttons still
// reach them.
void ChangePassword::viewDidLoad() {
    setTitle(QStringLiteral("修改密码"));
    auto tap = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { hideKeyboard(); });
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
    // Runs once here; each call adds another tap recognizer to the two rows.
    stepUserInformation();
    currentPassWordLabel_->setText(
        QStringLiteral("原密码:         %1").arg(masked(UsersManager::share().getPassword())));
}

// Runs on every appearance, so a bar that was shown, hidden or made translucent between visits is
// followed: the content starts 64 points down only when a visible, translucent bar lies over it.
void ChangePassword::viewWillAppear(bool) {
    // The rows start below a navigation bar the view lies under.
    auto* nav = navigationController();
    const bool under = nav && !nav->isNavigationBarHidden() && nav->navigationBar().isTranslucent();
    QRectF frame = content_->frame();
    frame.moveTop(under ? kBarBottom : 0);
    content_->setFrame(frame);
}

// Uses the signed-in member's uid and mobile when there is one. Otherwise it falls back to the
// manager's uid, and it shows the unbound text when there is no member or its mobile is empty.
void ChangePassword::stepUserInformation() {
    UsersManager& users = UsersManager::share();
    const ModeUser* owner = users.getUserOwner();
    userID_->setText(owner ? owner->uid : users.getUid());
    userPassWord_->setText(QStringLiteral("%1     修改密码 >").arg(masked(users.getPassword())));
    const QString mobile = owner ? owner->mobile : QString();
    userTeleNumber_->setText(mobile.isEmpty() ? QStringLiteral("未绑定 >") : mobile);
    userPassWord_->setUserInteractionEnabled(true);
    userPassWord_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { changePassWord(); }));
    userTeleNumber_->setUserInteractionEnabled(true);
    userTeleNumber_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { changeTeleNumber(); }));
}

void ChangePassword::changePassWord() {
    passWordView_->setHidden(false);
}
void ChangePassword::passWordViewCancel() {
    passWordView_->setHidden(true);
}
void ChangePassword::changeTeleNumber() {
    teleNumberView_->setHidden(false);
}
void ChangePassword::teleNumberCancle() {
    teleNumberView_->setHidden(true);
}

// Resigns both fields, since either box may be the one being edited.
void ChangePassword::hideKeyboard() {
    passWordField_->resignFirstResponder();
    teleNumberField_->resignFirstResponder();
}

void ChangePassword::alert(const QString& title, const QString& message) {
    View::make<platform::AlertView>(title, message, nullptr, QStringLiteral("确定"))->show();
}

// An empty entry, or one longer than kLongestPassword characters, is refused with an alert and the
// box stays open. Otherwise the box closes before the request is sent.
void ChangePassword::passWordViewYes() {
    const QString password = passWordField_->text();
    if (password.isEmpty()) {
        alert(QString(), QStringLiteral("请重新输入"));
        return;
    }
    if (password.size() > kLongestPassword) {
        alert(QString(), QStringLiteral("亲，密码为1-16的数字或字母"));
        return;
    }
    passWordView_->setHidden(true);
    // The session keeps an accepted change even when this screen is gone by
    // the time the answer comes.
    UsersManager::share().changePassword(
        password, platform::boundTo(this, [this, password](std::optional<ModeUser> answer,
                                                           std::optional<ApiError> error) {
            // An error or a missing answer shows the network failure toast. Otherwise only error 0
            // updates the masked texts, and the server's reason is shown whether the change was
            // taken or refused.
            if (error || !answer) {
                Show::showNotification(this, kNetworkFailure);
                return;
            }
            if (answer->error == 0) {
                changed(password);
            }
            Show::showNotification(this, answer->error_reason);
        }));
}

// Both masked displays take the new password's length.
void ChangePassword::changed(const QString& password) {
    userPassWord_->setText(masked(password));
    currentPassWordLabel_->setText(QStringLiteral("原密码:         %1").arg(masked(password)));
}

// The row shows the new number even when there is no signed-in member, and then nothing is stored.
// With a member, the number is set on it and the manager is asked to update the user; this method
// waits for no answer.
void ChangePassword::teleNumberYes() {
    const QString mobile = teleNumberField_->text();
    if (!isMobileNumber(mobile)) {
        alert(QStringLiteral("手机号码错误"), QStringLiteral("请输入合法的手机号码"));
        return;
    }
    userTeleNumber_->setText(mobile);
    teleNumberView_->setHidden(true);
    UsersManager& users = UsersManager::share();
    if (ModeUser* owner = users.getUserOwner()) {
        owner->mobile = mobile;
        users.updateUser();
    }
}
