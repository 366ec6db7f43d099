/*
 * Builds the sign-in form in code, places it, prefills it and sends the sign-in. loadView makes
 * every view and centres the 320-by-480 form in the screen; viewDidLoad rounds corners and puts
 * the form back at its fixed frames on a 480-point-high screen, then reads the newest saved login
 * and starts following the keyboard. The sign-in button sends the typed uid and password under a
 * progress box and passes an answer to handleAnswer. The ▾ button reads the saved accounts into
 * listUsers_ and shows their uids in an options panel; a picked row copies that account's uid and
 * password into the fields, and a confirmed value removes the panel.
 */
#include "ViewControllers/Account/UserLogin.h"

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TextField.h"
#include "Session/UsersManager.h"
#include "Store/SLStoreUtil.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Account/ForgetPassword.h"

using platform::Button;
using platform::ImageView;
using platform::TextField;
using platform::View;

namespace {

// Only a view exactly this high switches viewDidLoad to the fixed frames below.
constexpr double kThreePointFiveInchHeight = 480;
// Shown for any transport error of the sign-in, in place of any reason from the server.
const QString kTransportFailure = QStringLiteral("登陆失败，请检查网络");

// The form's frames on a 480-point-high screen; on other screens the same
// form sits in the middle of the view.
const QRectF kFormBox(0, 210, 320, 200);
const QRectF kUidFrame(50, 224, 220, 30);
// The ▾ button's drawn frame; loadView widens it by 8 points on each side, to 29 by 29 at (240,
// 224) before the shift, so the small button is easier to hit, while layoutFor480 uses it as is.
const QRectF kMoreFrame(248, 232, 13, 13);
const QRectF kPasswordFrame(50, 270, 220, 30);
const QRectF kRetrieveFrame(50, 330, 100, 31);
const QRectF kLoginFrame(170, 330, 100, 31);
const QRectF kForgetFrame(192, 375, 90, 30);

// A rounded white 15-point field with an accessibility identifier; the caller sets its frame.
std::shared_ptr<TextField> field(const QString& placeholder, const char* id) {
    auto text = View::make<TextField>();
    text->setPlaceholder(placeholder);
    text->setBorderStyle(TextField::BorderStyle::RoundedRect);
    text->setBackgroundColor(Qt::white);
    text->setFont(platform::Font::systemFont(15));
    platform::Accessibility::setIdentifier(*text, QLatin1String(id));
    return text;
}

// A valid background gives a filled button with a white title; a default-constructed QColor is
// invalid, so the background is left alone and the title takes the main colour, as for the ▾ and
// sign-up buttons.
std::shared_ptr<Button> button(const QString& title, const QColor& background, const char* id) {
    auto made = View::make<Button>();
    made->setTitle(title);
    made->setTitleColor(background.isValid() ? QColor(Qt::white) : UIColor::yf_mainColor());
    made->titleLabel()->setFont(platform::Font::systemFont(15));
    if (background.isValid()) {
        made->setBackgroundColor(background);
    }
    platform::Accessibility::setIdentifier(*made, QLatin1String(id));
    return made;
}

}  // namespace

// The same factory goes under both storyboards so either can make the scene; the YFLogin initial
// scene wraps a new UserLogin in a navigation controller so pushes from it have a stack.
void UserLogin::registerScenes() {
    auto& registry = platform::StoryboardRegistry::shared();
    for (const char* storyboard : {"Login", "YFLogin"}) {
        registry.registerScene(QLatin1String(storyboard), QLatin1String(kScene),
                               [] { return std::make_shared<UserLogin>(); });
    }
    registry.registerInitialScene(QStringLiteral("YFLogin"), [] {
        return std::make_shared<platform::NavigationController>(std::make_shared<UserLogin>());
    });
}

void UserLogin::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    // Any tap ends editing, but the touch is not cancelled, so buttons and fields still get their
    // taps.
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    endEditing->setCancelsTouchesInView(false);
    root->addGestureRecognizer(endEditing);

    // A one-pixel main-colour image stretched and clipped over the whole screen; imageBg_ below is
    // a mostly opaque white card behind the form.
    imageBackground_ = View::make<ImageView>(bounds);
    imageBackground_->setImage(platform::Image::filled(UIColor::yf_mainColor(), QSizeF(1, 1)));
    imageBackground_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageBackground_->setClipsToBounds(true);
    root->addSubview(imageBackground_);
    imageBg_ = View::make<ImageView>();
    imageBg_->setImage(platform::Image::filled(QColor(255, 255, 255, 230), QSizeF(1, 1)));
    root->addSubview(imageBg_);

    textFieldUid_ = field(QStringLiteral("请输入ID号"), "login.uid");
    textFieldUid_->setKeyboardType(platform::KeyboardType::NumberPad);
    root->addSubview(textFieldUid_);
    buttonUsersMore_ = button(QStringLiteral("▾"), QColor(), "login.users");
    buttonUsersMore_->addTarget(platform::ControlEventTouchUpInside,
                                [this](platform::Control&) { getUsers(); });
    root->addSubview(buttonUsersMore_);
    textPassword_ = field(QStringLiteral("请输入密码"), "login.password");
    textPassword_->setSecureTextEntry(true);
    root->addSubview(textPassword_);

    buttonRetrievePassword_ =
        button(QStringLiteral("找回密码"), QColor(0xB5, 0xB5, 0xB5), "login.retrieve");
    buttonRetrievePassword_->addTarget(platform::ControlEventTouchUpInside,
                                       [this](platform::Control&) { retrievePassword(); });
    root->addSubview(buttonRetrievePassword_);
    buttonUserLogin_ = button(QStringLiteral("登录"), UIColor::yf_mainColor(), "login.signIn");
    buttonUserLogin_->addTarget(platform::ControlEventTouchUpInside,
                                [this](platform::Control&) { userLogin(); });
    root->addSubview(buttonUserLogin_);
    btnForget_ = button(QStringLiteral("注册新账号"), QColor(), "login.register");
    btnForget_->addTarget(platform::ControlEventTouchUpInside,
                          [this](platform::Control&) { userRegister(); });
    root->addSubview(btnForget_);

    // The scene's own frames: the form in the middle of the view.
    const QPointF offset((bounds.width() - 320) / 2, (bounds.height() - 480) / 2);
    // Shifts a design frame by the offset; for example, on a 375 by 667 view the offset is (27.5,
    // 93.5), so kUidFrame lands at (77.5, 317.5).
    const auto place = [&](View& view, const QRectF& frame) {
        view.setFrame(frame.translated(offset));
    };
    // When the view is narrower than 320 the offset is negative and the card starts at x 0 before
    // the shift; otherwise it keeps a 10-point margin. It stays 300 wide either way.
    place(*imageBg_, QRectF(offset.x() < 0 ? 0 : 10, 210, 300, 200));
    place(*textFieldUid_, kUidFrame);
    place(*buttonUsersMore_, kMoreFrame.adjusted(-8, -8, 8, 8));
    place(*textPassword_, kPasswordFrame);
    place(*buttonRetrievePassword_, kRetrieveFrame);
    place(*buttonUserLogin_, kLoginFrame);
    place(*btnForget_, kForgetFrame);
    setView(root);
}

void UserLogin::viewDidLoad() {
    navigationItem().setHidesBackButton(true);
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
    }
    // Opening this screen marks the app as not logged in until handleAnswer sets it again.
    AppManager::share().setIsLogined(false);
    // Drops any account list read before; didSelectRowValue checks rows against this list.
    listUsers_.clear();
    buttonUserLogin_->setCornerRadius(5);
    buttonRetrievePassword_->setCornerRadius(5);
    imageBg_->setCornerRadius(8);
    imageBg_->setClipsToBounds(true);
    // On such a view the fixed frames differ from the centred ones: the card spans the full 320
    // width and the ▾ button loses its 8-point margin, and with a width other than 320 the form
    // sits at the left instead of the middle.
    if (view()->bounds().height() == kThreePointFiveInchHeight) {
        layoutFor480();
    }
    prefill();
    watchKeyboard();
}

// Hides the bar again on every appearance, not only on the first load.
void UserLogin::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, false);
    }
}

// Puts every view at its absolute design frame and reapplies the background's fill and clipping on
// the full bounds.
void UserLogin::layoutFor480() {
    imageBackground_->setFrame(view()->bounds());
    imageBackground_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageBackground_->setClipsToBounds(true);
    imageBg_->setFrame(kFormBox);
    textFieldUid_->setFrame(kUidFrame);
    buttonUsersMore_->setFrame(kMoreFrame);
    textPassword_->setFrame(kPasswordFrame);
    buttonRetrievePassword_->setFrame(kRetrieveFrame);
    buttonUserLogin_->setFrame(kLoginFrame);
    btnForget_->setFrame(kForgetFrame);
}

void UserLogin::prefill() {
    // The saved login comes back later; if either field already holds text, neither is filled, so
    // a saved uid never pairs with a typed password.
    SLStoreUtil::getLastLogined(platform::boundTo(this, [this](const ModeUserLogined& saved) {
        // What the member typed meanwhile wins over the saved login.
        if (textFieldUid_->text().isEmpty() && textPassword_->text().isEmpty()) {
            textFieldUid_->setText(saved.uid);
            textPassword_->setText(saved.password);
        }
    }));
}

void UserLogin::watchKeyboard() {
    platform::Keyboard::observe(lifetime(), [this](const platform::KeyboardTransition& move) {
        // The rise sets the view's top rather than adding to it: showing puts it at -150 and
        // hiding at 0, so repeated show events do not stack.
        const double top = move.isShowing() ? -kKeyboardRise : 0;
        View::animate(kKeyboardMoveSeconds, [this, top] {
            QRectF frame = view()->frame();
            frame.moveTop(top);
            view()->setFrame(frame);
        });
    });
}

// Counts the attempt before sending; the password is captured by value, so handleAnswer keeps what
// was sent even if the field changes while waiting.
void UserLogin::userLogin() {
    UsageStatsManager::share().userLogin();
    Parameters parameters;
    parameters.insert(QStringLiteral("login_name"), textFieldUid_->text());
    const QString password = textPassword_->text();
    parameters.insert(QStringLiteral("password"), password);
    // The callback holds the box and takes it down first on every answer, error or not.
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    HttpClientUtil::userLogin(
        parameters, platform::boundTo(this, [this, box, password](std::optional<ModeUser> answer,
                                                                  std::optional<ApiError> error) {
            box->hide(true);
            box->removeFromView();
            // With neither an error nor an answer, the box just closes and nothing is shown.
            if (error) {
                Show::showNotification(this, kTransportFailure);
                return;
            }
            if (answer) {
                handleAnswer(*answer, password);
            }
        }));
}

void UserLogin::handleAnswer(const ModeUser& answer, const QString& password) {
    // A negative error code is a refusal: only its reason is shown and nothing is stored or
    // changed.
    if (answer.error < 0) {
        Show::showNotification(this, answer.error_reason);
        return;
    }
    // The const answer is copied so the sent password can be added before it becomes the owner and
    // the saved login.
    ModeUser member = answer;
    member.password = password;
    UsersManager::share().setUserOwner(member);
    SLStoreUtil::createLoginedUser(member);
    // The flag is set only after the owner and the saved login are in place, and the switch to the
    // main frame comes last.
    AppManager::share().setIsLogined(true);
    AppManager::share().transferMainFrame(view().get());
}

void UserLogin::getUsers() {
    // The list is replaced with whatever the store returns; an empty read makes no panel but still
    // empties listUsers_, so a panel already open then fills nothing, thanks to the range check.
    SLStoreUtil::getUsers(platform::boundTo(this, [this](QList<ModeUser> users) {
        listUsers_ = std::move(users);
        QStringList uids;
        for (const ModeUser& user : listUsers_) {
            uids.append(user.uid);
        }
        if (uids.isEmpty()) {
            return;
        }
        // Any earlier chooser is taken down first, so repeated taps leave one panel.
        OptionsPanelRemove();
        const QRectF bounds = view()->bounds();
        // A full-width panel 200 points high along the bottom of the view.
        optionsPanel_ = std::make_shared<OptionsPanelView>(
            QRectF(0, bounds.height() - 200, bounds.width(), 200));
        optionsPanel_->setDelegate(this);
        optionsPanel_->setDataSourceswithTitle(uids, QStringLiteral("请选择账号"));
        optionsPanel_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
        platform::Accessibility::setIdentifier(*optionsPanel_, QStringLiteral("login.chooser"));
        view()->addSubview(optionsPanel_);
    }));
}

// The row indexes listUsers_ in the order the uids were listed; rows out of range are ignored.
void UserLogin::didSelectRowValue(const QString&, qint64 row, qint64) {
    if (row < 0 || row >= listUsers_.size()) {
        return;
    }
    const ModeUser& user = listUsers_.at(row);
    textFieldUid_->setText(user.uid);
    textPassword_->setText(user.password);
}

// A confirmed value only closes the chooser; filling the fields is left to didSelectRowValue.
void UserLogin::didSelectValue(const QString&) {
    OptionsPanelRemove();
}

// Clears the delegate before dropping the panel, so anything still holding the panel cannot reach
// this screen through it; does nothing when no panel is shown.
void UserLogin::OptionsPanelRemove() {
    if (!optionsPanel_) {
        return;
    }
    optionsPanel_->removeFromSuperview();
    optionsPanel_->setDelegate(nullptr);
    optionsPanel_.reset();
}

// Pushes the password reset only when the screen sits in a navigation controller; otherwise the
// tap is only counted.
void UserLogin::retrievePassword() {
    UsageStatsManager::share().retrievePassword();
    if (auto* nav = navigationController()) {
        nav->pushViewController(std::make_shared<ForgetPassword>(), true);
    }
}

// Counts the tap, then hands the navigation controller, which may be null, to the default sign-up.
void UserLogin::userRegister() {
    UsageStatsManager::share().userRegister();
    AppManager::share().transferRegisterDefault(navigationController());
}
