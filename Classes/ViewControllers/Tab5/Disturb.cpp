/*
 * Builds four titled rows, each with a switch bound to switchAction by its 1-based index.
 * viewWillAppear loads each switch from the user defaults, and switchAction writes it back at
 * once; the save button only saves the profile and pops. Switches start on, and a key holding
 * anything other than the two stored strings leaves its switch as it was.
 */
#include "ViewControllers/Tab5/Disturb.h"

#include "App/AppManager.h"
#include "App/PushManager.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Tab5/Tab5Screens.h"

using platform::View;

namespace {

// These exact strings are stored, and viewWillAppear accepts only an exact match.
const QString kOn = QStringLiteral("开");
const QString kOff = QStringLiteral("关");

}  // namespace

void Disturb::registerClass() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<Disturb>(); });
}

void Disturb::loadView() {
    static const char* const kTitles[kSwitches] = {"夜间免打扰（22:00-8:00）", "招呼提醒",
                                                   "新消息声音", "接收推送消息"};
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(238, 238, 244));
    for (int i = 0; i < kSwitches; ++i) {
        // Rows sit 50 apart from y 84, at 84, 134, 184 and 234, each 40 high.
        auto row = View::make(QRectF(20, 84 + 50.0 * i, bounds.width() - 40, 40));
        row->setBackgroundColor(Qt::white);
        auto label = View::make<platform::Label>(QRectF(17, 5, bounds.width() - 140, 30));
        label->setText(QString::fromUtf8(kTitles[i]));
        label->setFont(platform::Font::systemFont(14));
        row->addSubview(label);
        // The switch is made with zero size; sizeToFit gives it its natural size, and the next
        // line restores the origin at width-105, 4.
        auto control = View::make<platform::Switch>(QRectF(bounds.width() - 105, 4, 0, 0));
        control->sizeToFit();
        control->setFrame(QRectF(QPointF(bounds.width() - 105, 4), control->frame().size()));
        // Starting on means a switch whose key was never stored shows on.
        control->setOn(true);
        platform::Accessibility::setIdentifier(*control,
                                               QStringLiteral("disturb.switch%1").arg(i + 1));
        // Captured as 1-based so it matches key() and switchAt(), which subtracts one.
        const int index = i + 1;
        control->addTarget(
            platform::ControlEventValueChanged,
            platform::boundTo(this, [this, index](platform::Control&) { switchAction(index); }));
        row->addSubview(control);
        root->addSubview(row);
        switches_.at(size_t(i)) = control;
    }
    setView(root);
}

void Disturb::viewDidLoad() {
    setTitle(QStringLiteral("免打扰设置"));
    setHidesBottomBarWhenPushed(true);
    stepRightNavBtn();
}

void Disturb::stepRightNavBtn() {
    auto button = View::make<platform::Button>(QRectF(0, 0, 50, 50));
    button->setTitle(QStringLiteral("保存"));
    button->setTitleColor(Qt::white);
    platform::Accessibility::setIdentifier(*button, QStringLiteral("disturb.save"));
    button->addTarget(platform::ControlEventTouchUpInside,
                      platform::boundTo(this, [this](platform::Control&) { saveAndCancel(); }));
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withCustomView(button));
}

void Disturb::viewWillAppear(bool) {
    // The main colour's bar, on which the white save button shows.
    AppManager::share().setNavigationBarColor(navigationController());
    Tab5Screens::quietNotices(false);
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    for (int index = 1; index <= kSwitches; ++index) {
        const QString value = defaults.stringForKey(key(index));
        if (value == kOn || value == kOff) {
            switchAt(index)->setOn(value == kOn);
        }
    }
}

void Disturb::switchAction(int index) {
    const bool on = switchAt(index)->isOn();
    platform::UserDefaults::standard().setString(key(index), on ? kOn : kOff);
    // Only the last switch, receiving push, reaches the profile; the others change only the stored
    // string.
    if (index != kSwitches) {
        return;
    }
    if (on) {
        // Turning it on uploads the client id before the profile update; turning it off only
        // updates the profile.
        PushManager::share().updateClientId();
    }
    UsersManager::share().updateUser();
}

void Disturb::saveAndCancel() {
    // Saves whether or not anything changed; it pops only when the screen sits in a navigation
    // controller.
    UsersManager::share().updateUser();
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}
