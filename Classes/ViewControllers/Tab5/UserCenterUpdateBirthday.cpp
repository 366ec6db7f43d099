/*
 * Implements the birthday editor: a date picker preset to the adult cut-off, above a confirm
 * button. Confirming finds the controller that presented this screen's navigation stack and
 * dismisses with animation. Only in the completion is the age checked, so the refusal toast lands
 * on the screen below. The stop button dismisses without animation and saves nothing.
 */
#include "ViewControllers/Tab5/UserCenterUpdateBirthday.h"

#include "App/AppManager.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Tab5/ViewCloseDelegate.h"

using platform::View;

namespace {

QDate today() {
    // Today's date in local time, taken from the main queue's clock.
    return platform::MainQueue::instance().currentDateTime().toLocalTime().date();
}

QString dayText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

void UserCenterUpdateBirthday::registerClass() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kClassName), [] { return std::make_shared<UserCenterUpdateBirthday>(); });
}

QDate UserCenterUpdateBirthday::cutOff(const QDate& day) {
    // QDate::addYears moves a result that does not exist, such as a leap day in a common year, to
    // the month's last valid day.
    return day.addYears(-kAdultYears);
}

bool UserCenterUpdateBirthday::isAdult(const QDate& birthday, const QDate& day) {
    // Zero-padded yyyy-MM-dd texts sort like the dates for four-digit years. A birthday equal to
    // the cut-off passes.
    return dayText(birthday) <= dayText(cutOff(day));
}

void UserCenterUpdateBirthday::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    const double width = bounds.width();
    birthdayDatePicker_ = View::make<platform::DatePicker>(QRectF(0, 20, width, 216));
    birthdayDatePicker_->setMode(platform::DatePicker::Mode::Date);
    birthdayDatePicker_->setBackgroundColor(Qt::white);
    platform::Accessibility::setIdentifier(*birthdayDatePicker_, QStringLiteral("birthday.picker"));
    root->addSubview(birthdayDatePicker_);
    succeedBtn_ = View::make<platform::Button>(QRectF(16, 256, width - 32, 44));
    succeedBtn_->setTitle(QStringLiteral("确定"));
    succeedBtn_->setTitleColor(Qt::white);
    succeedBtn_->setBackgroundColor(UIColor::yf_mainColor());
    succeedBtn_->setCornerRadius(6);
    platform::Accessibility::setIdentifier(*succeedBtn_, QStringLiteral("birthday.ok"));
    succeedBtn_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { succeedBtnClick(); });
    root->addSubview(succeedBtn_);
    setView(root);
}

void UserCenterUpdateBirthday::viewDidLoad() {
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColor(nav);
    }
    setTitle(QStringLiteral("我的生日"));
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withSystemItem(
        platform::BarButtonItem::SystemItem::Stop, [this] { donePressed(); }));
    birthdayDatePicker_->setDate(QDateTime(cutOff(today()), QTime(0, 0)));
}

void UserCenterUpdateBirthday::donePressed() {
    dismissViewController(false);
}

void UserCenterUpdateBirthday::succeedBtnClick() {
    const QDate chosen = birthdayDatePicker_->date().date();
    ViewController* top = this;
    // Climbs to the outermost parent, the presented navigation controller, because that is the one
    // with a presenting controller.
    while (top->parentViewController()) {
        top = top->parentViewController();
    }
    // Held weakly: if the screen below is gone when the dismissal finishes, accept gets a null
    // pointer.
    std::weak_ptr<ViewController> below;
    if (ViewController* presenting = top->presentingViewController()) {
        below = presenting->self();
    }
    // keep holds the editor until the completion runs, so this stays valid inside it.
    auto keep = self();
    dismissViewController(true, [keep, this, chosen, below] { accept(chosen, below.lock()); });
}

void UserCenterUpdateBirthday::accept(const QDate& chosen, const Ptr& below) {
    if (!isAdult(chosen, today())) {
        Show::showNotification(below.get(), QStringLiteral("亲，您还未成年？"));
        return;
    }
    const QString text = dayText(chosen);
    UsersManager::share().setUserBirthday(text);
    UsersManager::share().getUserRegister().birthday = text;
    if (delegate_) {
        delegate_->onUpdateMonologueFinished();
    }
}
