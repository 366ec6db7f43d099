/*
 * Builds the privacy screen in viewDidLoad: two rows, each with a switch started from the
 * session's flag, a note under each, and value-changed targets added last. A change goes through
 * send to the session's setPrivacySwitch. The answer returns in apply, which sets the switch to
 * the session's flag and toasts unless confirmed. viewWillAppear shows the navigation bar and
 * viewWillDisappear hides it again.
 */
#include "ViewControllers/Tab5/SettingViewController.h"

#include "Models/Profiles/ModePrivacy.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"

using platform::View;

namespace {

// Shown when the server gives no reason of its own.
const QString kNotSaved = QStringLiteral("设置失败，请稍后再试");

}  // namespace

void SettingViewController::registerClass() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<SettingViewController>(); });
}

void SettingViewController::viewDidLoad() {
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("隐私设置 "));
    view()->setBackgroundColor(QColor(238, 238, 244));
    const double width = screenBounds().width();
    // Only the origin matters here; addRow sizes the switch and keeps this origin.
    userSwitch_ = View::make<platform::Switch>(QRectF(width - 105, 4, 0, 0));
    userSwitch_->setOn(UsersManager::share().getLocation());
    // The location row is at y 100 and the push row at 180, each with its note just below, at 140
    // and 220.
    addRow(100, QStringLiteral("分享位置"), userSwitch_, "privacy.location");
    addNote(QRectF(25, 140, 200, 40),
            QStringLiteral(
                "(分享位置方便您查看附近异性，同时方便对方查看您。该服务不会暴露您的具体位置。)"));
    pushSwitch_ = View::make<platform::Switch>(QRectF(width - 105, 4, 0, 0));
    pushSwitch_->setOn(UsersManager::share().getWillPush());
    addRow(180, QStringLiteral("消息推送"), pushSwitch_, "privacy.push");
    addNote(QRectF(20, 220, 170, 30), QStringLiteral("（默认打开，打开后接收通知消息）"));
    userSwitch_->addTarget(platform::ControlEventValueChanged,
                           platform::boundTo(this, [this](platform::Control&) { switchAction(); }));
    pushSwitch_->addTarget(
        platform::ControlEventValueChanged,
        platform::boundTo(this, [this](platform::Control&) { pushSwitchAction(); }));
}

void SettingViewController::addRow(double y, const QString& title,
                                   const std::shared_ptr<platform::Switch>& control,
                                   const char* name) {
    // Rows are inset 20 on each side, so they are the width minus 40 wide.
    auto row = View::make(QRectF(20, y, screenBounds().width() - 40, 40));
    row->setBackgroundColor(Qt::white);
    auto label = View::make<platform::Label>(QRectF(17, 7, 60, 30));
    label->setText(title);
    label->setTextColor(Qt::black);
    label->setFont(platform::Font::systemFont(14));
    row->addSubview(label);
    // The switch keeps its own size, placed at its origin.
    const QPointF origin = control->frame().topLeft();
    control->sizeToFit();
    control->setFrame(QRectF(origin, control->frame().size()));
    // The name is read as Latin-1, which suits the plain ASCII identifiers passed in.
    platform::Accessibility::setIdentifier(*control, QLatin1String(name));
    row->addSubview(control);
    view()->addSubview(row);
}

void SettingViewController::addNote(const QRectF& frame, const QString& text) {
    auto note = View::make<platform::Label>(frame);
    note->setText(text);
    note->setNumberOfLines(2);
    note->setTextColor(Qt::gray);
    note->setFont(platform::Font::systemFont(10));
    view()->addSubview(note);
}

void SettingViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
}

void SettingViewController::viewWillDisappear(bool) {
    if (auto* nav = navigationController()) {
        // Reverses viewWillAppear, so the bar is hidden again for whatever screen shows next.
        nav->setNavigationBarHidden(true, false);
    }
}

void SettingViewController::switchAction() {
    send(Flag::Location, userSwitch_->isOn());
}

void SettingViewController::pushSwitchAction() {
    send(Flag::Push, pushSwitch_->isOn());
}

void SettingViewController::send(Flag flag, bool on) {
    // The session keeps what the server confirms even when this screen is
    // gone by then; the switch and the toast go with the screen.
    UsersManager::share().setPrivacySwitch(
        flag == Flag::Location ? UsersManager::PrivacySwitch::Location
                               : UsersManager::PrivacySwitch::Push,
        on,
        platform::boundTo(
            this, [this, flag](std::optional<ModePrivacy> answer, std::optional<bool> confirmed) {
                apply(flag, answer, confirmed);
            }));
}

void SettingViewController::apply(Flag flag, const std::optional<ModePrivacy>& answer,
                                  std::optional<bool> confirmed) {
    UsersManager& session = UsersManager::share();
    // The switch that belongs to the flag being answered.
    platform::Switch& control = flag == Flag::Location ? *userSwitch_ : *pushSwitch_;
    // The session's flag is the reference; after the answer it holds what the server confirmed.
    const bool held = flag == Flag::Location ? session.getLocation() : session.getWillPush();
    // Moves the switch only when it differs, with animation: if the member turned location on and
    // the server refused, the flag is still off and the switch slides back.
    if (control.isOn() != held) {
        control.setOn(held, true);
    }
    // Toasts only when confirmed holds no value; a present value, true or false, shows no toast.
    if (!confirmed) {
        // A negative error with a non-empty reason shows the server's reason. An error of 0 or
        // above, an empty reason, or no answer at all shows kNotSaved.
        const bool refused = answer && answer->error < 0 && !answer->error_reason.isEmpty();
        Show::showNotification(this, refused ? answer->error_reason : kNotSaved);
    }
}
