/*
 * A table cell with a report button and a blacklist button for the member held in uid_. Both
 * actions need a controller from setController whose weak token has not expired. Report is handed
 * to AppManager with that controller's navigation controller. Blacklist sends a request through
 * UsersManager, posts "JIAHEI" with the uid on success and restores the button on failure.
 */
#include "ViewControllers/Profiles/UserDatails2ButtonCell.h"

#include <QVariantMap>

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RippleButton.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"

using platform::Button;
using platform::View;

namespace {

std::shared_ptr<Button> makeButton(const QRectF& frame, const QString& title) {
    auto button = View::make<platform::RippleButton>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(platform::Font::named(QStringLiteral("HelveticaNeue-Light"), 15));
    button->setTitleColor(UIColor::yf_grayColor());
    return button;
}

}  // namespace

UserDatails2ButtonCell::UserDatails2ButtonCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    const double w = platform::DeviceInfo::screenSize().width();
    // The two 60-point buttons sit either side of the centre with a 20-point gap: on a 375-point
    // screen report spans 107.5 to 167.5 and blacklist 187.5 to 247.5.
    buttonReport_ = makeButton(QRectF(w / 2 - 80, 10, 60, 44), QStringLiteral("举报"));
    buttonBlacks_ = makeButton(QRectF(w / 2, 10, 60, 44), QStringLiteral("加黑"));
    // The buttons belong to the cell, so their actions never outlive it.
    buttonReport_->addTarget(platform::ControlEventTouchUpInside,
                             [this](platform::Control&) { buttonPressedReport(); });
    buttonBlacks_->addTarget(platform::ControlEventTouchUpInside,
                             [this](platform::Control&) { buttonPressedBlack(); });
    addSubview(buttonReport_);
    addSubview(buttonBlacks_);
}

void UserDatails2ButtonCell::setController(platform::ViewController* controller) {
    // Keeps the raw pointer alongside a weak token taken from it. The actions check the token
    // before using the pointer, and a null controller clears both.
    controller_ = controller;
    controllerToken_ = controller ? platform::ownerToken(*controller) : std::weak_ptr<const void>();
}

void UserDatails2ButtonCell::setButtonEnable(bool blacklisted) {
    // true disables the button and titles it "已加黑"; false enables it with "加黑".
    buttonBlacks_->setEnabled(!blacklisted);
    buttonBlacks_->setTitle(QStringLiteral("加黑"));
    if (blacklisted) {
        buttonBlacks_->setTitle(QStringLiteral("已加黑"));
    }
}

void UserDatails2ButtonCell::buttonPressedReport() {
    // The tap is counted even when no controller is set.
    UsageStatsManager::share().buttonPressedReport();
    if (!controller_ || controllerToken_.expired()) {
        return;
    }
    AppManager::share().transferReport(controller_->navigationController(), uid_);
}

void UserDatails2ButtonCell::buttonPressedBlack() {
    if (!controller_ || controllerToken_.expired()) {
        return;
    }
    // The title changes before the request is sent, and the button is disabled once it is under
    // way, so it cannot be pressed again while waiting.
    buttonBlacks_->setTitle(QStringLiteral("已加黑"));
    UsageStatsManager::share().buttonPressedBlack();
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), uid_);
    // uid and screen are copied, so the reply uses the member and controller from the time of the
    // tap.
    const QString uid = uid_;
    platform::ViewController* screen = controller_;
    auto failed = platform::boundTo(this, [this, screen, uid] {
        // Only while the cell still shows this member.
        if (uid_ == uid) {
            // setButtonEnable(false) re-enables the button and puts back "加黑", so the member can
            // be blacklisted again.
            setButtonEnable(false);
        }
        Show::showNotification(screen, QStringLiteral("网络不给力，请稍后再试"));
    });
    UsersManager::share().black(
        controller_, parameters,
        [uid](const ModeBase&) {
            // Success broadcasts "JIAHEI" with the blacklisted uid; this cell leaves its button as
            // it is.
            platform::NotificationCenter::defaultCenter().post(
                QStringLiteral("JIAHEI"), nullptr, QVariantMap{{QStringLiteral("uid"), uid}});
        },
        failed);
    buttonBlacks_->setEnabled(false);
}
